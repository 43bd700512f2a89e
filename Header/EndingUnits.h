// The two drawable objects of the ending: a staff-credit caption and an image slide.
// Each runs on its own frame counter, advanced once per update by its holder.
#pragma once

#include <cstddef>
#include <vector>

// One staff credit: slides in from the right while fading in, holds, slides out to the left.
class Label {
public:
    // Room for the text and its terminator, as the staff reader hands it over.
    static constexpr int TextCapacity = 128;
    static constexpr int DefaultWidth = 100;

    Label(const char* text, int x, int y);

    // Copies at most TextCapacity - 1 bytes, never splitting a character; the width becomes 100.
    void SetText(const char* text);
    bool IsDead() const;
    void Update();
    void Draw() const;

    const char* GetText() const { return text; }

    int frame = 0;
    char text[TextCapacity] = {};
    int fadeFrames = 60;
    int holdFrames = 180;
    int slideDistance = 60;
    int x = 0;
    int y = 0;
    int width = DefaultWidth;
};

// One picture or short animation: rises into place while fading in, holds while it animates,
// then rises on while fading out. A value type: copies own their image lists.
class ImageSlide {
public:
    // Shown image changes every this many updates of the still phase.
    static constexpr int FramesPerImage = 12;
    // The image of a default slide: no valid handle.
    static constexpr int NoImage = -5;

    ImageSlide();
    ImageSlide(int image, int x, int y);
    // The first count handles of images, in order; a count below 1 gives a default slide.
    ImageSlide(const int* images, int count, int x, int y);

    bool IsDead() const;
    void Update();
    void Draw() const;

    // The handle drawn in the current frame.
    int GetCurrentImage() const;
    int GetImageCount() const { return static_cast<int>(images.size()); }
    int GetImage(int index) const { return images[static_cast<std::size_t>(index)]; }
    // Every entry equal to oldHandles[j] becomes newHandles[j], all at once, for j < count.
    void RemapImages(const int* oldHandles, const int* newHandles, int count);

    int frame = 0;
    int animationCounter = 0;
    std::vector<int> images;
    int x = 0;
    int y = 0;
    int fadeFrames = 60;
    int holdFrames = 180;
    int slideDistance = 60;
    bool active = false;
};

// The phase arithmetic both share: opacity and travel for a frame.
namespace EndingPhase {

enum Phase { In, Still, Out, Done };

Phase Of(int frame, int fadeFrames, int holdFrames);
// Opacity 0-255 of the in and out phases.
int Alpha(int frame, int fadeFrames, int holdFrames);
// Travel away from the still position: towards the start in the in phase, past it in the out phase.
int Offset(int frame, int fadeFrames, int holdFrames, int slideDistance);

} // namespace EndingPhase
