/*
 * Runs the title screen in two modes. Mode 0 blinks a prompt and counts frames toward the attract
 * scene, and mode 1 shows a three-entry menu moved with up and down and chosen with Z. Escape in
 * the menu returns to the prompt and restarts the wait. Holding left Ctrl with one of the listed
 * keys jumps straight to another scene from either mode. Draw reads the same mode, timer and
 * cursor that Update changes, and the title music started in Initialize loops.
 */
#include "OpeningScene.h"

#include "Deliverable.h"
#include "DrawHelpers.h"
#include "DxLib.h"
#include "GameResourse.h"
#include "InputManager.h"

namespace {

constexpr const char* kRightsNotice = "(C) EXBrisel Project";
constexpr int kNoticeX = 230;
constexpr int kNoticeY = 440;

struct MenuEntry {
    const char* text;
    int y;
};

// The entries are 40 pixels apart, in the order of the cursor cases: 0 starts the stage, 1 opens
// the tutorial, and 2 returns to the prompt.
constexpr MenuEntry kMenu[] = {
    {"ゲームを始める", 260},
    {"操作説明", 300},
    {"ゲームをやめる", 340},
};
// Must equal the number of entries in kMenu, because the cursor wraps modulo this value.
constexpr int kMenuCount = 3;

// Left Ctrl with one of these, tested in this order.
struct HiddenJump {
    int key;
    SceneType scene;
};

// Only the first listed key pressed this frame triggers a jump, because the loop breaks after it.
constexpr HiddenJump kHiddenJumps[] = {
    {KEY_INPUT_S, SceneType_Ending},
    {KEY_INPUT_H, SceneType_LevelHard},
    {KEY_INPUT_E, SceneType_LevelUnlimited},
    {KEY_INPUT_F, SceneType_ClumsyDemo},
};

void PlaySound(int slot) {
    GameResourse::Instance().sound[slot].Play(false);
}

} // namespace

OpeningScene::OpeningScene(SceneManager* manager) : Scene(manager) {}

OpeningScene::~OpeningScene() = default;

bool OpeningScene::Initialize() {
    GameResourse::Instance().sound[SoundSlot::TitleMusic].Play(true);
    return true;
}

void OpeningScene::Update() {
    const InputManager& input = InputManager::Instance();

    if (mode == 0) {
        // The wait timer runs only in mode 0, and it drives both the prompt's blink and the
        // attract jump.
        timer += 1;
        if (input.KeyPressedOnce(KEY_INPUT_Z)) {
            mode = 1;
            PlaySound(SoundSlot::Confirm);
        } else if (timer < AttractWait) {
            // Escape quits only when kBrisel is set, Z was not pressed, and the wait has not yet
            // run out.
            if constexpr (kBrisel) {
                if (input.KeyPressedOnce(KEY_INPUT_ESCAPE)) {
                    PostQuitMessage(0);
                }
            }
        } else {
            // Asked again every update until the manager acts on it.
            OnSceneChange(SceneType_Attract);
        }
    } else {
        if (input.KeyPressedOnce(KEY_INPUT_UP)) {
            cursor = (cursor + 2) % kMenuCount;
            PlaySound(SoundSlot::Cursor);
        } else if (input.KeyPressedOnce(KEY_INPUT_DOWN)) {
            cursor = (cursor + 1) % kMenuCount;
            PlaySound(SoundSlot::Cursor);
        }
        if (input.KeyPressedOnce(KEY_INPUT_Z)) {
            PlaySound(SoundSlot::Confirm);
            switch (cursor) {
            case 0:
                OnSceneChange(SceneType_Level);
                break;
            case 1:
                OnSceneChange(SceneType_Tutorial);
                break;
            default:
                // The last entry sets mode 0 but keeps timer, unlike Escape below, so the attract
                // wait resumes from its old count.
                mode = 0;
                break;
            }
        } else if (input.KeyPressedOnce(KEY_INPUT_ESCAPE)) {
            mode = 0;
            PlaySound(SoundSlot::Back);
            timer = 0;
        }
    }

    // This check comes after the mode logic, so a jump can follow a scene request made earlier in
    // the same update.
    if (input.KeyPressed(KEY_INPUT_LCONTROL)) {
        for (const HiddenJump& jump : kHiddenJumps) {
            if (input.KeyPressedOnce(jump.key)) {
                PlaySound(SoundSlot::Fanfare);
                OnSceneChange(jump.scene);
                break;
            }
        }
    }
}

// Fades the prompt in over 60 frames and out over the next 60. For example, t 30 gives 30 * 255 /
// 60 = 127, and t 90 gives 255 - 127 = 128.
int OpeningScene::PromptAlpha(int t) {
    if (t % 120 < 60) {
        return (t % 60) * 255 / 60;
    }
    return 255 - (t % 60) * 255 / 60;
}

void OpeningScene::Draw() {
    const GameResourse& resources = GameResourse::Instance();
    DrawGraph(0, 0, resources.graph[GraphSlot::Wallpaper], 1);
    DrawGraph(0, 0, resources.graph[GraphSlot::TitleLettering], 1);

    const int white = static_cast<int>(GetColor(255, 255, 255));
    if (mode == 0) {
        SetDrawBlendMode(DX_BLENDMODE_ALPHA, PromptAlpha(timer));
        DrawStringDropShadow(250, 290, "[Ｚ]([１])を押してね", white);
        DrawRotaGraph(200, 297, 0.5, 0.0, resources.graph[GraphSlot::BombIcon], 1, 0);
        DrawRotaGraph(470, 297, 0.5, 0.0, resources.graph[GraphSlot::BombIcon], 1, 0);
        SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
    } else {
        DrawMenu();
    }
    DrawStringDropShadow(kNoticeX, kNoticeY, kRightsNotice, white);
}

void OpeningScene::DrawMenu() {
    const GameResourse& resources = GameResourse::Instance();
    const int white = static_cast<int>(GetColor(255, 255, 255));

    SetDrawBlendMode(DX_BLENDMODE_ALPHA, 128);
    DrawBox(100, 220, 540, 400, 0, 1);
    SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
    const int red = static_cast<int>(GetColor(255, 0, 0));
    for (int i = 0; i < kMenuCount; ++i) {
        DrawStringDropShadow(250, kMenu[i].y, kMenu[i].text, i == cursor ? red : white);
    }
    // The 267 + 40 * cursor formula puts the icons 7 pixels below each entry's y of 260, 300 or
    // 340.
    DrawRotaGraph(200, 267 + 40 * cursor, 0.5, 0.0, resources.graph[GraphSlot::BombIcon], 1, 0);
    DrawRotaGraph(440, 267 + 40 * cursor, 0.5, 0.0, resources.graph[GraphSlot::BombIcon], 1, 0);
}

// Fades the title music toward min.
void OpeningScene::FadeOut(int min) {
    FadeOutMusic(min, GameResourse::Instance().sound[SoundSlot::TitleMusic]);
}
