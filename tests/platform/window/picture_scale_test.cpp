// The full-screen picture's scale: whole factors where they nearly fill the screen, the fitting
// factor where a whole one would leave the picture much smaller, always centred.
#include "platform_test_support.h"

#include "graphics/Graphics.h"
#include "window/PictureScale.h"

#include <SDL.h>

namespace {

using Platform::PictureRect;
using Platform::PictureScaleFactor;
using Platform::PlacePicture;

struct ScreenCase {
    int width;
    int height;
    double scale;
    PictureRect rect;
};

TEST(PictureScale, CommonScreensGetAWholeFactorOrTheFittingOne) {
    const ScreenCase cases[] = {
        {640, 480, 1.0, {0, 0, 640, 480}},
        {1280, 720, 1.5, {160, 0, 960, 720}},      // 1 would leave two thirds of the height
        {1366, 768, 1.6, {171, 0, 1024, 768}},     // 1 would leave 62 %
        {1920, 1080, 2.0, {320, 60, 1280, 960}},   // 2 in place of 2.25
        {2560, 1440, 3.0, {320, 0, 1920, 1440}},   // exactly 3
        {3840, 2160, 4.0, {640, 120, 2560, 1920}}, // 4 in place of 4.5
        {641, 481, 1.0, {0, 0, 640, 480}},         // a one-pixel bar rather than a blurred picture
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_DOUBLE_EQ(PictureScaleFactor(c.width, c.height, 640, 480), c.scale);
        const PictureRect rect = PlacePicture(c.width, c.height, 640, 480);
        EXPECT_EQ(rect.x, c.rect.x);
        EXPECT_EQ(rect.y, c.rect.y);
        EXPECT_EQ(rect.width, c.rect.width);
        EXPECT_EQ(rect.height, c.rect.height);
    }
}

TEST(PictureScale, WindowsSmallerOrOddlyShapedStillHoldTheWholePicture) {
    // A window left at another size (no window manager honoured the switch, or one that shrank it):
    // the picture shrinks or grows to fit it, keeping its shape and staying inside.
    const int sizes[][2] = {{320, 240}, {640, 200}, {500, 1000}, {1, 1}, {8000, 30}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
        const PictureRect rect = PlacePicture(size[0], size[1], 640, 480);
        EXPECT_GE(rect.x, 0);
        EXPECT_GE(rect.y, 0);
        EXPECT_LE(rect.x + rect.width, size[0]);
        EXPECT_LE(rect.y + rect.height, size[1]);
        EXPECT_TRUE(rect.width == size[0] || rect.height == size[1]) << "touches two sides";
        EXPECT_NEAR(rect.width * 3.0, rect.height * 4.0, 4.0) << "keeps 4:3";
    }
}

TEST(PictureScale, EmptySizesPlaceNothing) {
    EXPECT_EQ(PictureScaleFactor(0, 480, 640, 480), 0.0);
    const PictureRect rect = PlacePicture(1920, 0, 640, 480);
    EXPECT_EQ(rect.width, 0);
    EXPECT_EQ(rect.height, 0);
    EXPECT_EQ(PlacePicture(1920, 1080, 0, 480).width, 0);
}

// The back buffer as shown in a 1920 x 1080 window: doubled, with bars of 320 and 60 pixels.
TEST(PictureScale, PresentDrawsTheBackBufferIntoItsPlaceInTheWindow) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("present", 0, 0, 1920, 1080, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    ASSERT_TRUE(Platform::Graphics::Start(renderer, 640, 480));
    // White back buffer with a red top-left pixel, so a stretched or shifted copy shows.
    SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawColor(renderer, 255, 0, 0, 255);
    SDL_RenderDrawPoint(renderer, 0, 0);
    Platform::Graphics::PrepareWindowPicture();
    Platform::Graphics::ShowWindowPicture();

    SDL_Surface* shown = SDL_GetWindowSurface(window);
    ASSERT_NE(shown, nullptr);
    auto pixel = [shown](int x, int y) {
        Uint8 r = 0, g = 0, b = 0;
        const auto* row = static_cast<const Uint8*>(shown->pixels) + y * shown->pitch;
        Uint32 value = 0;
        SDL_memcpy(&value, row + x * shown->format->BytesPerPixel, shown->format->BytesPerPixel);
        SDL_GetRGB(value, shown->format, &r, &g, &b);
        return (static_cast<unsigned>(r) << 16) | (g << 8) | b;
    };
    EXPECT_EQ(pixel(319, 540), 0x000000u) << "left bar";
    EXPECT_EQ(pixel(960, 59), 0x000000u) << "top bar";
    EXPECT_EQ(pixel(320, 60), 0xFF0000u) << "the first pixel, doubled";
    EXPECT_EQ(pixel(321, 61), 0xFF0000u);
    EXPECT_EQ(pixel(322, 60), 0xFFFFFFu);
    EXPECT_EQ(pixel(1599, 1019), 0xFFFFFFu) << "the last pixel";
    EXPECT_EQ(pixel(1600, 1019), 0x000000u) << "right bar";
    EXPECT_EQ(pixel(1599, 1020), 0x000000u) << "bottom bar";

    Platform::Graphics::Stop();
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
}

} // namespace
