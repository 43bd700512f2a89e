/*
 * An ending image that slides and fades in vertically, holds still, then slides and fades out,
 * with its timing taken from frame through EndingPhase. During the hold it cycles its image list
 * every FramesPerImage frames. RemapImages swaps stored handles for new ones. Every constructor
 * leaves at least one image, which GetCurrentImage divides by.
 */
#include "EndingUnits.h"

#include "DxLib.h"

ImageSlide::ImageSlide() : images(1, NoImage) {}

ImageSlide::ImageSlide(int image, int x, int y) : images(1, image), x(x), y(y) {}

ImageSlide::ImageSlide(const int* source, int count, int x, int y) : x(x), y(y) {
    // The image index is taken modulo the count: an empty list would divide by zero.
    if (source == nullptr || count < 1) {
        images.assign(1, NoImage);
        return;
    }
    images.assign(source, source + count);
}

bool ImageSlide::IsDead() const {
    // With fadeFrames 30 and holdFrames 60, the slide is dead from frame 120.
    return frame >= 2 * fadeFrames + holdFrames;
}

void ImageSlide::Update() {
    frame += 1;
    // The animation advances only during the still frames, so it shows the first image when still
    // begins and keeps its last image while fading out.
    if (fadeFrames < frame && frame <= fadeFrames + holdFrames) {
        animationCounter += 1;
    }
}

int ImageSlide::GetCurrentImage() const {
    const int count = static_cast<int>(images.size());
    return images[static_cast<std::size_t>((animationCounter / FramesPerImage) % count)];
}

void ImageSlide::RemapImages(const int* oldHandles, const int* newHandles, int count) {
    for (int& image : images) {
        // The first matching old handle wins, and images with no match stay as they are. Both
        // arrays need count entries.
        for (int j = 0; j < count; ++j) {
            if (oldHandles[j] == image) {
                image = newHandles[j];
                break;
            }
        }
    }
}

void ImageSlide::Draw() const {
    const EndingPhase::Phase phase = EndingPhase::Of(frame, fadeFrames, holdFrames);
    if (phase == EndingPhase::In || phase == EndingPhase::Out) {
        const int offset = EndingPhase::Offset(frame, fadeFrames, holdFrames, slideDistance);
        // Fading in, the image rises from below to y. Fading out, it moves up by the same offset.
        const int drawY = phase == EndingPhase::In ? y + offset : y - offset;
        SetDrawBlendMode(DX_BLENDMODE_ALPHA, EndingPhase::Alpha(frame, fadeFrames, holdFrames));
        DrawGraph(x, drawY, GetCurrentImage(), TRUE);
        // The blend mode is reset so later drawing is opaque again. The Done phase draws nothing.
        SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
    } else if (phase == EndingPhase::Still) {
        DrawGraph(x, y, GetCurrentImage(), TRUE);
    }
}
