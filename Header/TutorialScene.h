// The self-playing tutorial: a stage driven by recorded input under five timed pages of
// control descriptions, until a real Z or its time runs out.
#pragma once

#include <string>

#include "SceneBase.h"

class LevelScene;

class TutorialScene : public Scene {
public:
    static constexpr int PageCount = 5;
    static constexpr int LinesPerPage = 2;
    static constexpr int TextCount = PageCount * LinesPerPage;
    // The update in which the tutorial hands back to the title by itself.
    static constexpr int EndFrame = 3120;

    explicit TutorialScene(SceneManager* manager);
    ~TutorialScene() override;

    bool Initialize() override;
    void Update() override;
    void Draw() override;
    void FadeIn(int max) override;
    void FadeOut(int min) override;

    // The first ten lines of the file, one text each; false (and nothing changed) when the file
    // cannot be opened.
    bool LoadDescriptionFile(const char* path);
    void CreateDescription();
    // The red box, grown from the centre of (x, y, w, h) to the given openness, 0 to 1.
    void DrawDescriptionBox(int x, int y, int w, int h, float rate);

    int GetTimer() const { return timer; }
    // Text n of the file, 1 to 10.
    const std::string& GetDescription(int n) const {
        return descriptions[(n - 1) / LinesPerPage][(n - 1) % LinesPerPage];
    }
    LevelScene& GetLevel() const { return *level; }

private:
    int timer = 0;
    std::string descriptions[PageCount][LinesPerPage];
    LevelScene* level = nullptr;
};
