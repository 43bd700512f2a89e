/*
 * Owns the current scene and runs transitions. OnSceneChange only stores a request. Update state 0
 * reads input and updates the scene, state 1 counts down past 0 to kClosingEnd while the scene
 * fades out, then replaces it, and state 2 counts back up to transitionLength. Draw multiplies a
 * mask over the scene whose white circle grows with the counter. F4 switches window mode over two
 * Update calls: graphics are released and the mode changed, then reloaded with the transition
 * screen made again.
 */
#include "SceneManager.h"

#include "DxLib.h"
#include "GameResourse.h"
#include "InputManager.h"

namespace {

// The closing runs this far below 0 (all black) before the scene is replaced.
constexpr int kClosingEnd = -15;

// Relies on the enum running from Opening to Tutorial without gaps.
bool IsKnownScene(SceneType type) {
    return type >= SceneType_Opening && type <= SceneType_Tutorial;
}

} // namespace

SceneManager::SceneManager() {
    transitionScreen = MakeScreen(ScreenWidth, ScreenHeight, 0);
    currentScene = CreateScene(SceneType_Opening);
    currentScene->Initialize();
    currentScene->AddHandler(&SceneManager::OnSceneChange);
}

SceneManager::~SceneManager() {
    delete currentScene;
}

void SceneManager::OnSceneChange(SceneType type) {
    // No scene asks for anything else; an unknown number is dropped rather than starting a
    // transition that could only fade the current scene out.
    if (!IsKnownScene(type)) {
        return;
    }
    requestedScene = type;
}

void SceneManager::Update() {
    InputManager& input = InputManager::Instance();
    // windowSwitchKeyTaken clears only in state 0, so a second F4 during a transition is not
    // taken.
    if (input.KeyPressedOnce_Actual(KEY_INPUT_F4) && !windowSwitchKeyTaken) {
        windowSwitchState = 1;
        windowSwitchKeyTaken = true;
    }

    if (windowSwitchState == 1) {
        SetMainWindowText("EXBrisel - 画面切り替え中...しばらくお待ちください");
        // Images are released before the mode changes and reloaded on the next frame.
        GameResourse::Instance().DisposeGraphic();
        // Already released with every image above; the platform's refusal is expected.
        DeleteGraph(transitionScreen, 0);
        windowed = windowed == 0 ? 1 : 0;
        ChangeWindowMode(windowed);
        SetDrawScreen(DX_SCREEN_BACK);
        windowSwitchState = 2;
    } else if (windowSwitchState == 2) {
        GameResourse::Instance().InitializeGraphic();
        transitionScreen = MakeScreen(ScreenWidth, ScreenHeight, 0);
        SetMainWindowText("EXBrisel");
        windowSwitchState = 0;
    }

    UpdateInternal();
}

void SceneManager::UpdateInternal() {
    switch (transitionState) {
    case 0:
        InputManager::Instance().Update();
        windowSwitchKeyTaken = false;
        // The scene still updates in the frame its request is seen.
        if (requestedScene != SceneType_None) {
            transitionState = 1;
            transitionCounter = transitionLength;
        }
        currentScene->Update();
        break;
    case 1:
        transitionCounter -= 1;
        currentScene->FadeOut(0);
        // The counter goes from transitionLength down through 0; the swap happens when it reaches
        // -16.
        if (transitionCounter < kClosingEnd) {
            SceneChange();
            transitionState = 2;
            transitionCounter = 0;
        }
        break;
    case 2:
        // In state 2 only the counter moves; the new scene is first updated back in state 0.
        transitionCounter += 1;
        if (transitionCounter >= transitionLength) {
            transitionState = 0;
            transitionCounter = 0;
        }
        break;
    default:
        break;
    }
}

void SceneManager::SceneChange() {
    // The old scene is deleted before the new one is built.
    delete currentScene;
    currentScene = nullptr;
    currentScene = CreateScene(requestedScene);
    currentScene->Initialize();
    currentScene->AddHandler(&SceneManager::OnSceneChange);
    requestedScene = SceneType_None;
}

void SceneManager::Draw() {
    currentScene->Draw();

    if (transitionState != 0) {
        const int c = transitionCounter;
        // The radius grows with the square: c = 30 gives q = 100, a white radius of 400 and a grey
        // ring out to 600; for c up to 0 the mask is all black.
        const int q = c * c / 9;
        SetDrawScreen(transitionScreen);
        DrawBox(0, 0, ScreenWidth, ScreenHeight, 0, 1);
        if (c > 0) {
            DrawCircle(ScreenWidth / 2, ScreenHeight / 2, 6 * q, GetColor(128, 128, 128), 1);
            DrawCircle(ScreenWidth / 2, ScreenHeight / 2, 4 * q, GetColor(255, 255, 255), 1);
        }
        SetDrawScreen(DX_SCREEN_BACK);
        // Multiplying shows the scene through white, halves it under grey and blacks it out
        // elsewhere.
        SetDrawBlendMode(DX_BLENDMODE_MUL, 255);
        DrawGraph(0, 0, transitionScreen, 1);
        SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
    }

    if (windowSwitchState != 0) {
        const char* text = "画面切り替え中...しばらくお待ちください。";
        // A black copy 3 pixels down and right as a shadow.
        DrawString(103, 233, text, 0, 0);
        DrawString(100, 230, text, GetColor(255, 255, 255), 0);
    }
}
