// The state Graphics.cpp and Draw.cpp share: images and screens by handle, the draw target and
// the draw settings.
#pragma once

#include <SDL.h>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Platform::Graphics {

using TexturePtr = std::shared_ptr<SDL_Texture>;

// An image file decoding on a worker thread. Its handles are consecutive from firstHandle; the first
// use of any of them waits for the pixels and makes the texture for all of them.
struct PendingDecode;

// One image handle: a texture (shared by the pieces of one LoadDivGraph) and its region of it.
struct Image {
    TexturePtr texture;
    SDL_Rect source{};
    bool screen = false;   // a MakeScreen target
    bool hasAlpha = false; // transparent pixels possible
    // The region of source outside which every pixel is fully transparent (empty: all of it is). A
    // blended draw leaves those pixels' targets as they were, so it draws only this region.
    SDL_Rect visible{};
    // Set until the decoded pixels have become the texture (FindImage does that).
    std::shared_ptr<PendingDecode> pending;
};

// The game thread's only, like SDL's renderer: a decode on a worker gets the file's bytes and hands
// back its DecodeResult through its Job.
struct State {
    SDL_Renderer* renderer = nullptr;
    TexturePtr backBuffer;
    int width = 0;
    int height = 0;
    // images[i] is handle firstHandle + i. Handles are never reused; releasing every image moves
    // firstHandle past them, so reloads after window switches do not pile up empty slots.
    std::vector<std::optional<Image>> images;
    int firstHandle = 1;

    int drawScreen = -2;
    SDL_Texture* target = nullptr;
    int targetWidth = 0;
    int targetHeight = 0;
    SDL_Rect clip{};

    int blendMode = 0;
    int blendValue = 255;
    int brightRed = 255, brightGreen = 255, brightBlue = 255;
    std::vector<SDL_Rect> scratchRects; // circle rows, kept between draws
    // Decodes in the order they were started, for FinishReadyDecode; finished ones expire.
    std::vector<std::weak_ptr<PendingDecode>> decodeQueue;
    bool madeTextureThisFrame = false; // a first use made a texture since the last flip
    std::int64_t cpuAtLastFlipNs = 0;  // the main thread's CPU time at the end of the last flip
};

State& GetState();
// The background colour outlives DxLib_End (it may be set before DxLib_Init).
struct BackgroundColour {
    Uint8 red = 0, green = 0, blue = 0;
};
BackgroundColour& Background();

// The image of a handle, ready to draw (it waits for a decode still running); nullptr when the
// handle is not valid or its file turned out not to decode.
Image* FindImage(int handle);
// Whether handle's picture is decoded and its texture still to be made (tests wait for that).
bool AwaitsTexture(int handle);
// Selects the target of drawScreen in the renderer and applies the clip rectangle.
void SelectTarget(State& state);
TexturePtr MakeTexture(SDL_Texture* texture);

} // namespace Platform::Graphics
