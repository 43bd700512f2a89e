#include "GameMain.h"

#include <cstdint>
#include <ctime>

#include "Deliverable.h"
#include "DxLib.h"
#include "GameResourse.h"
#include "InputManager.h"
#include "SceneManager.h"

namespace {

// BriselSub's frame pace: its flip does not wait for the display.
constexpr int kSubFrameWaitMs = 15;

// Steps up to the platform's start; false when it cannot start.
bool StartPlatform() {
    ChangeWindowMode(TRUE);
    SetMainWindowText("EXBrisel - 初期化中");
    if constexpr (kBrisel) {
        SetEnableXAudioFlag(TRUE);
        SetGraphMode(640, 480, 32, 60);
    } else {
        // The first request is one pixel narrow; the final 640 comes at the end of start-up.
        SetGraphMode(639, 480, 32, 60);
    }
    return DxLib_Init() == 0;
}

void PrepareScreenAndFont() {
    SetMainWindowText("EXBrisel - 初期化中...70% (バックバッファ準備中)");
    SetDrawScreen(DX_SCREEN_BACK);
    SetBackgroundColor(0, 0, 0);
    SetUpDefaultFont();
    SetMainWindowText("EXBrisel - 初期化中...85% (グラフィック, サウンド準備中)");
}

void RunFrames(SceneManager& sceneManager) {
    while (ProcessLoop() == 0) {
        sceneManager.Update();
        sceneManager.Draw();
        ScreenFlip();
        if constexpr (!kBrisel) {
            WaitTimer(kSubFrameWaitMs);
        }
    }
}

} // namespace

void SetUpDefaultFont() {
    if constexpr (kBrisel) {
        ChangeFont("HGP創英角ﾎﾟｯﾌﾟ体", DX_CHARSET_DEFAULT);
    } else {
        // Data files are Shift-JIS; the platform converts them for this UTF-8 build.
        EXT_FileRead_SetCharSet(DX_FILEREAD_CHARSET_SHIFTJIS);
        EXT_MapFontFileToName("/Library/Fonts/Arial Unicode.ttf", "Arial", 3, 0, 1.0, 1.0);
        ChangeFont("Arial", DX_CHARSET_DEFAULT);
    }
    ChangeFontType(DX_FONTTYPE_EDGE);
    SetFontSize(18);
    SetFontThickness(4);
}

int ProcessLoop() {
    if (ProcessMessage() != 0) {
        return -1;
    }
    if (ClearDrawScreen(nullptr) != 0) {
        return -1;
    }
    return 0;
}

int GameMain() {
    if (!StartPlatform()) {
        return 0;
    }
    PrepareScreenAndFont();
    InputManager::Instance().InitializeData();
    GameResourse::Instance().InitializeResourses();

    // Destroyed last, after the platform has ended: scene destructors may then stop released sounds.
    SceneManager sceneManager;
    SRand(static_cast<int>(static_cast<std::int32_t>(std::time(nullptr))));
    SetMainWindowText("EXBrisel");
    if constexpr (!kBrisel) {
        SetGraphMode(640, 480, 32, 60);
    }

    RunFrames(sceneManager);

    GameResourse::Instance().DisposeResourses();
    DxLib_End();
    return 0;
}
