// The attract-mode demonstration: a stage that plays itself from recorded input, with blinking
// captions, until a real Z or its time runs out. The clumsy variant replays the same recording
// from the clumsy start.
#pragma once

#include "SceneBase.h"

class LevelScene;

class DemoScene : public Scene {
public:
    // The update in which the demonstration hands back to the title by itself.
    static constexpr int EndFrame = 1170;

    DemoScene(SceneManager* manager, bool clumsy);
    ~DemoScene() override;

    bool Initialize() override;
    void Update() override;
    void Draw() override;
    void FadeIn(int max) override;
    void FadeOut(int min) override;

    int GetFrameCount() const { return frameCount; }
    bool IsClumsy() const { return clumsy; }
    LevelScene& GetLevel() const { return *level; }

private:
    int frameCount = 0;
    bool clumsy = false;
    LevelScene* level = nullptr;
};
