/*
 * Plays a stage driven by the recorded input file, in a normal or a clumsy variant, with blinking
 * captions over it. It returns to the title at a Z press or after EndFrame updates, and ends the
 * emulation in both cases.
 */
#include "DemoScene.h"

#include "DrawHelpers.h"
#include "DxLib.h"
#include "GameResourse.h"
#include "InputManager.h"
#include "LevelScene.h"

namespace {

// Both variants replay the same recording.
constexpr const char* kRecordingFile = "map/emulatedata(2key).dat";

constexpr int kBlinkFrames = 30;

struct Captions {
    const char* first;
    const char* second;
};

constexpr Captions kNormalCaptions = {"デモプレイ中", "[Ｚ]([１])を押してね！"};
constexpr Captions kClumsyCaptions = {"へたくそプレイ中", "よい子はマネしないでね！"};

} // namespace

DemoScene::DemoScene(SceneManager* manager, bool clumsy)
    : Scene(manager), clumsy(clumsy),
      level(new LevelScene(manager, clumsy ? LevelScene::ClumsyDemo : LevelScene::Normal)) {}

DemoScene::~DemoScene() {
    delete level;
}

bool DemoScene::Initialize() {
    InputManager& input = InputManager::Instance();
    input.LoadEmulateFile(kRecordingFile);
    // Emulation is on before the stage's first update, so every stage update reads the recorded
    // keys.
    input.StartEmulate();
    level->Initialize();
    return true;
}

void DemoScene::Update() {
    level->Update();
    frameCount += 1;
    InputManager& input = InputManager::Instance();
    if (input.KeyPressedOnce_Actual(KEY_INPUT_Z)) {
        input.EndEmulate();
        GameResourse::Instance().sound[SoundSlot::Confirm].Play(false);
        OnSceneChange(SceneType_Opening);
    }
    // Both exits can fire in the same update; the manager keeps the latest request, which is the
    // title either way.
    if (frameCount >= EndFrame) {
        input.EndEmulate();
        OnSceneChange(SceneType_Opening);
    }
}

void DemoScene::Draw() {
    level->Draw();
    // The captions show for 30 updates, then hide for 30.
    if ((frameCount / kBlinkFrames) % 2 == 0) {
        const Captions& captions = clumsy ? kClumsyCaptions : kNormalCaptions;
        const int white = static_cast<int>(GetColor(255, 255, 255));
        DrawStringDropShadow(320, 20, captions.first, white);
        DrawStringDropShadow(320, 40, captions.second, white);
    }
}

void DemoScene::FadeIn(int max) {
    level->FadeIn(max);
}

void DemoScene::FadeOut(int min) {
    level->FadeOut(min);
}
