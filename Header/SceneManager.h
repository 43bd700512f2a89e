// Owns the one current scene, updates and draws it, replaces it through an iris transition and
// switches between window and full screen on F4.
#pragma once

#include "SceneBase.h"

class SceneManager {
public:
    static constexpr int ScreenWidth = 640;
    static constexpr int ScreenHeight = 480;

    SceneManager();
    ~SceneManager();

    void Update();
    void Draw();

    // The handler registered with every current scene: the latest request wins.
    void OnSceneChange(SceneType type);

    // Read-only views for the frame loop's callers and tests.
    Scene* GetCurrentScene() const { return currentScene; }
    SceneType GetRequestedScene() const { return requestedScene; }
    int GetTransitionState() const { return transitionState; }
    int GetTransitionCounter() const { return transitionCounter; }
    int GetWindowSwitchState() const { return windowSwitchState; }
    int GetWindowed() const { return windowed; }
    int GetLastAttractScene() const { return lastAttractScene; }

    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

private:
    void UpdateInternal();
    void SceneChange();
    // Makes the scene for a request; defined with the list of every scene kind in SceneFactory.cpp.
    Scene* CreateScene(SceneType type);

    int windowed = 1;
    int windowSwitchState = 0;
    int transitionScreen = 0;
    int transitionCounter = 0;
    int transitionLength = 30;
    int transitionState = 0;
    Scene* currentScene = nullptr;
    SceneType requestedScene = SceneType_None;
    int lastAttractScene = 6;
    // The F4 press that started a switch stays "fresh" until the next input poll, which no
    // transition frame makes; one press must switch only once.
    bool windowSwitchKeyTaken = false;
};
