/*
 * Attract-mode tutorial: a LevelScene driven by recorded input, overlaid with a caption box that
 * opens over 30 frames, shows five pages of 600 frames each, then closes. The texts come from a
 * file, or from the built-in table if it does not open. A real Z press or reaching EndFrame ends
 * the emulation and asks for the opening scene. The level scene is owned here, and fades are
 * forwarded to it.
 */
#include "TutorialScene.h"

#include "DrawHelpers.h"
#include "DxLib.h"
#include "GameResourse.h"
#include "InputManager.h"
#include "LevelScene.h"

namespace {

constexpr const char* kDescriptionFile = "map/tutorialdescription.strtbl";
constexpr const char* kRecordingFile = "map/tutorialemulation.dat";

// FileRead_gets hands over at most 255 bytes and the terminator.
constexpr int kLineSize = 256;

constexpr int kBoxX = 50;
constexpr int kBoxY = 100;
constexpr int kBoxWidth = 540;
constexpr int kBoxHeight = 100;
constexpr int kBoxAlpha = 216;

// The box opens over frames 0 to 30; the first page starts at frame 31.
constexpr int kOpenFrames = 30;
constexpr int kFirstPageFrame = 31;
constexpr int kPageFrames = 600;
constexpr int kCloseStart = kFirstPageFrame + TutorialScene::PageCount * kPageFrames; // 3031
constexpr int kClosedFrame = kCloseStart + kOpenFrames;                               // 3061
constexpr int kBlinkFrames = 30;

// Two lines per page, in page order; empty entries are second lines the pages never show.
constexpr const char* kBuiltInTexts[TutorialScene::TextCount] = {
    "矢印キー [←][→] で移動します。",
    "[Ｘ]([２])でジャンプします。",
    "[Ｚ]([１])を短く押すと、ブリセル爆弾を投げます。",
    "[Ｚ]([１])を長く押すと、ケチャップ砲 ぶしゃー。",
    "[エスケープ] ([スタート])でいつでも一時停止できます。",
    "",
    "ブリセル爆弾を投げるとき、[↑] を押すと上に投げます。",
    "空中で [↓] を押すと、真下に落とします。",
    "さあ、王子とともにブリセル王国を取り戻す冒険に出よう！",
    "",
};

constexpr const char* kHeaders[TutorialScene::PageCount] = {
    "～～～ 操作説明（１／５）～～～", "～～～ 操作説明（２／５）～～～", "～～～ 操作説明（３／５）～～～",
    "～～～ 操作説明（４／５）～～～", "～～～ 操作説明（５／５）～～～",
};

// Pages 3 and 5 show their first line only.
constexpr bool kShowsSecondLine[TutorialScene::PageCount] = {true, true, false, true, false};

} // namespace

// Built here but initialized only in Initialize, after the recording starts.
TutorialScene::TutorialScene(SceneManager* manager)
    : Scene(manager), level(new LevelScene(manager, LevelScene::Normal)) {}

TutorialScene::~TutorialScene() {
    delete level;
}

bool TutorialScene::Initialize() {
    if (!LoadDescriptionFile(kDescriptionFile)) {
        CreateDescription();
    }
    InputManager& input = InputManager::Instance();
    // The recording starts before the level initializes, so the level's first frame already reads
    // it.
    input.LoadEmulateFile(kRecordingFile);
    input.StartEmulate();
    level->Initialize();
    return true;
}

bool TutorialScene::LoadDescriptionFile(const char* path) {
    const int handle = FileRead_open(path, 0);
    // A handle of 0 counts as failure, falling back to the built-in texts.
    if (handle == 0) {
        return false;
    }
    // A read at the end of the file leaves the buffer as it was, so the texts after the last
    // line repeat it; a file without any line gives empty texts.
    char buffer[kLineSize] = {};
    for (int n = 1; n <= TextCount; ++n) {
        FileRead_gets(buffer, kLineSize, handle);
        // Forces a terminator whatever the read left.
        buffer[kLineSize - 1] = '\0';
        descriptions[(n - 1) / LinesPerPage][(n - 1) % LinesPerPage] = buffer;
    }
    FileRead_close(handle);
    return true;
}

void TutorialScene::CreateDescription() {
    for (int n = 0; n < TextCount; ++n) {
        descriptions[n / LinesPerPage][n % LinesPerPage] = kBuiltInTexts[n];
    }
}

void TutorialScene::Update() {
    level->Update();
    timer += 1;
    InputManager& input = InputManager::Instance();
    // The real keyboard is read, not the recording.
    if (input.KeyPressedOnce_Actual(KEY_INPUT_Z)) {
        input.EndEmulate();
        GameResourse::Instance().sound[SoundSlot::Confirm].Play(false);
        OnSceneChange(SceneType_Opening);
    }
    // Both checks may fire in one frame; the second asks for the same scene again.
    if (timer >= EndFrame) {
        input.EndEmulate();
        OnSceneChange(SceneType_Opening);
    }
}

void TutorialScene::Draw() {
    level->Draw();

    const unsigned int white = GetColor(255, 255, 255);
    const unsigned int black = GetColor(0, 0, 0);
    if (timer <= kOpenFrames) {
        DrawDescriptionBox(kBoxX, kBoxY, kBoxWidth, kBoxHeight,
                           static_cast<float>(timer) / static_cast<float>(kOpenFrames));
    } else if (timer < kCloseStart) {
        // Timer 631 gives (631 - 31) / 600 = 1, the second page.
        const int page = (timer - kFirstPageFrame) / kPageFrames;
        DrawDescriptionBox(kBoxX, kBoxY, kBoxWidth, kBoxHeight, 1.0f);
        DrawString(170, 110, kHeaders[page], white, black);
        DrawString(90, 140, descriptions[page][0].c_str(), white, black);
        if (kShowsSecondLine[page]) {
            DrawString(90, 170, descriptions[page][1].c_str(), white, black);
        }
    } else if (timer < kClosedFrame) {
        // The rate falls from 29/30 to 0 at frame 3060.
        DrawDescriptionBox(kBoxX, kBoxY, kBoxWidth, kBoxHeight,
                           static_cast<float>(kClosedFrame - 1 - timer) / static_cast<float>(kOpenFrames));
    }

    // The notice shows for 30 frames and hides for 30.
    if ((timer / kBlinkFrames) % 2 == 0) {
        DrawStringDropShadow(320, 20, "デモプレイ中", static_cast<int>(white));
        DrawStringDropShadow(320, 40, "[Ｚ]([１])を押してね！", static_cast<int>(white));
    }
}

// The box grows from its centre: rate 0 is a point, rate 1 the full box. With w 540 and rate 0.5,
// left = 50 + 135 = 185 and right = 50 + 404 = 454.
void TutorialScene::DrawDescriptionBox(int x, int y, int w, int h, float rate) {
    SetDrawBlendMode(DX_BLENDMODE_ALPHA, kBoxAlpha);
    const float hw = static_cast<float>(w / 2);
    const float hh = static_cast<float>(h / 2);
    const int left = x + static_cast<int>(hw * (1.0f - rate));
    const int top = y + static_cast<int>(hh * (1.0f - rate));
    const int right = x + static_cast<int>(hw * (1.0f + rate) - 1.0f);
    const int bottom = y + static_cast<int>(hh * (1.0f + rate) - 1.0f);
    DrawBox(left, top, right, bottom, GetColor(255, 0, 0), 1);
    SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
}

void TutorialScene::FadeIn(int max) {
    level->FadeIn(max);
}

void TutorialScene::FadeOut(int min) {
    level->FadeOut(min);
}
