// The title screen: a blinking prompt page and a three-entry menu over the wallpaper.
#pragma once

#include "SceneBase.h"

class OpeningScene : public Scene {
public:
    static constexpr int AttractWait = 1800;

    explicit OpeningScene(SceneManager* manager);
    ~OpeningScene() override;

    bool Initialize() override;
    void Update() override;
    void Draw() override;
    void FadeOut(int min) override;

    int GetTimer() const { return timer; }
    int GetMode() const { return mode; }
    int GetCursor() const { return cursor; }
    // The prompt's opacity for a timer value.
    static int PromptAlpha(int timer);

private:
    void DrawMenu();

    int timer = -1;
    int mode = 0;
    int cursor = 0;
};
