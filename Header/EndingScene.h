// The ending: image slides and a roll of staff credits over the wallpaper while the ending
// music plays, then back to the title.
#pragma once

#include <memory>
#include <vector>

#include "EndingUnits.h"
#include "GameResourse.h"
#include "SceneBase.h"

// One credit of the staff file: the timer value in which it starts, and its caption.
struct LabelTemplate {
    int frame = 0;
    std::unique_ptr<Label> label;
};

// One slide of the slide timeline: the timer value in which it starts, and the slide to copy.
struct ImageTemplate {
    int time = 0;
    ImageSlide slide;
};

class EndingScene : public Scene {
public:
    static constexpr int LabelSlotCount = 5;
    static constexpr int SlideSlotCount = 5;
    // The scene hands back to the title when its timer reaches this.
    static constexpr int EndFrame = 10800;
    // The last credits of the file hold this long, so they stay until the scene ends.
    static constexpr int HoldingCreditCount = 3;
    static constexpr int HoldingCreditFrames = 10800;
    // A credit's position is kept within this distance of the screen: far enough to be off
    // screen, near enough that no clipping-box sum overflows.
    static constexpr int PositionLimit = 1 << 20;

    explicit EndingScene(SceneManager* manager);
    ~EndingScene() override;

    bool Initialize() override;
    void Update() override;
    void Draw() override;
    void FadeOut(int min) override;

    // True when the file could be opened. Reads no more credits than the file holds lines.
    bool LoadStaffCredit(const char* path);
    void CreateImageSlide();
    bool AddLabel(Label* label);
    bool AddImage(const ImageSlide& slide);

    int GetTimer() const { return timer; }
    int GetCreditCount() const { return creditCount; }
    const LabelTemplate& GetCredit(int index) const { return credits[static_cast<std::size_t>(index)]; }
    const Label* GetActiveLabel(int slot) const { return activeLabels[slot]; }
    int GetSlideCount() const { return slideCount; }
    const ImageTemplate& GetSlideEntry(int index) const {
        return slideTimeline[static_cast<std::size_t>(index)];
    }
    const ImageSlide& GetActiveSlide(int slot) const { return activeSlides[slot]; }

private:
    // After a window switch the images come back under new handles: the slides follow them.
    void RefreshImageHandles();

    int timer = -1;
    Label* activeLabels[LabelSlotCount] = {};
    int nextCredit = 0;
    int creditCount = 0;
    std::vector<LabelTemplate> credits;
    ImageSlide activeSlides[SlideSlotCount];
    int nextSlide = 0;
    int slideCount = 0;
    std::vector<ImageTemplate> slideTimeline;
    // The image table as the slide timeline copied it.
    int slideImageHandles[GameResourse::GraphCount] = {};
};
