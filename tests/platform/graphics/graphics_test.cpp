// Pixel read-back of the drawing operations on the software renderer.
#include "graphics/Graphics.h"
#include "graphics/GraphicsState.h"
#include "PngFixtures.h"
#include "platform_test_support.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <png.h>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Colours as 0xRRGGBB, the form GetColor packs and the tests compare Pixel results against.
constexpr unsigned int kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

// A PNG file as its chunks (type, data), and back with fresh CRCs, to make files damaged in one way.
using Chunks = std::vector<std::pair<std::string, std::string>>;

// Reads four bytes at the offset as a big-endian unsigned value, the byte order PNG uses for chunk
// lengths; going through unsigned char keeps bytes of 0x80 and above from sign-extending into the
// upper bits.
std::uint32_t ReadBig32(const std::string& bytes, std::size_t at) {
    return (std::uint32_t{static_cast<unsigned char>(bytes[at])} << 24) |
           (std::uint32_t{static_cast<unsigned char>(bytes[at + 1])} << 16) |
           (std::uint32_t{static_cast<unsigned char>(bytes[at + 2])} << 8) |
           std::uint32_t{static_cast<unsigned char>(bytes[at + 3])};
}

// Walks the chunks after the 8-byte signature: each is a 4-byte length, a 4-byte type, the data
// and a 4-byte CRC, so the next one starts 12 + length bytes on, and the CRCs are dropped.
// Example: an IHDR of length 13 at offset 8 puts the next chunk at 8 + 12 + 13 = 33. Trailing
// bytes too short for the 12 bytes of framing are not taken.
Chunks SplitChunks(const std::string& png) {
    Chunks chunks;
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t length = ReadBig32(png, at);
        chunks.emplace_back(png.substr(at + 4, 4), png.substr(at + 8, length));
        at += 12 + length;
    }
    return chunks;
}

// Starts from the 8-byte PNG signature, its length given explicitly, and appends each chunk in
// order through AppendChunk.
std::string JoinChunks(const Chunks& chunks) {
    std::string png("\x89PNG\r\n\x1a\n", 8);
    for (const auto& [type, data] : chunks)
        PngFixtures::AppendChunk(png, type, data);
    return png;
}

// Returns the index of the first chunk of that type, or chunks.size() when there is none; callers
// check it with ASSERT_LT before indexing.
std::size_t FindChunk(const Chunks& chunks, const char* type) {
    for (std::size_t i = 0; i < chunks.size(); ++i)
        if (chunks[i].first == type) return i;
    return chunks.size();
}

class Graphics : public PlatformTesting::PlatformTest {
protected:
    // A w x h image: opaque red at the top-left pixel, green at the top-right, blue at the
    // bottom-left, white elsewhere, and a fully transparent bottom-right pixel.
    int LoadMarkerImage(int w, int h) {
        // Pixels are 0xAARRGGBB, every one opaque white at first; the four corners set below are
        // distinct only when w and h are at least 2.
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h, 0xFFFFFFFF);
        pixels[0] = 0xFFFF0000;
        pixels[w - 1] = 0xFF00FF00;
        pixels[static_cast<std::size_t>(h - 1) * w] = 0xFF0000FF;
        // Index h * w - 1 is the last pixel of the last row, the bottom-right corner.
        pixels[static_cast<std::size_t>(h) * w - 1] = 0x00000000;
        std::string path = dir_.File("marker.png");
        PlatformTesting::WriteRgbaPng(path, w, h, pixels);
        return LoadGraph(path.c_str());
    }
};

TEST_F(Graphics, ClearFillsTheTargetWithTheBackgroundColour) {
    SetBackgroundColor(10, 20, 30);
    EXPECT_EQ(ClearDrawScreen(), 0);
    // Background 10, 20, 30 packs to 0x0A141E, and both opposite corners of the 640 x 480 target
    // must show it.
    EXPECT_EQ(Pixel(0, 0), 0x0A141Eu);
    EXPECT_EQ(Pixel(639, 479), 0x0A141Eu);
}

TEST_F(Graphics, GetColorPacksRedGreenBlue) {
    EXPECT_EQ(GetColor(0x12, 0x34, 0x56), 0x123456u);
    EXPECT_EQ(GetColor(255, 255, 255), 0xFFFFFFu);
    // Components are clamped to 0..255: 300 gives 0xFF and -5 gives 0.
    EXPECT_EQ(GetColor(300, -5, 0), 0xFF0000u);
}

TEST_F(Graphics, BoxCoversFromTheSmallerCornerToTheLargerExcluded) {
    struct Case {
        int x1, y1, x2, y2;
    };
    // The same rectangle given by each pair of opposite corners: every time it must cover x 10..29
    // and y 20..39, the larger edges excluded.
    for (const Case& c : {Case{10, 20, 30, 40}, Case{30, 40, 10, 20}, Case{30, 20, 10, 40}}) {
        ClearDrawScreen();
        DrawBox(c.x1, c.y1, c.x2, c.y2, kRed, TRUE);
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2);
        EXPECT_EQ(Pixel(10, 20), kRed);
        EXPECT_EQ(Pixel(29, 39), kRed);
        EXPECT_EQ(Pixel(30, 39), 0u);
        EXPECT_EQ(Pixel(29, 40), 0u);
        EXPECT_EQ(Pixel(9, 20), 0u);
        EXPECT_EQ(Pixel(10, 19), 0u);
    }
}

TEST_F(Graphics, EmptyBoxDrawsNothing) {
    // Equal x, then equal y, gives a box of zero width or height.
    DrawBox(10, 10, 10, 50, kRed, TRUE);
    DrawBox(10, 10, 50, 10, kRed, TRUE);
    EXPECT_EQ(Pixel(10, 10), 0u);
    EXPECT_EQ(Pixel(20, 10), 0u);
}

TEST_F(Graphics, FilledCircleCoversItsRadius) {
    DrawCircle(100, 100, 20, kGreen, TRUE);
    EXPECT_EQ(Pixel(100, 100), kGreen);
    EXPECT_EQ(Pixel(120, 100), kGreen); // on the radius
    EXPECT_EQ(Pixel(80, 100), kGreen);
    EXPECT_EQ(Pixel(100, 80), kGreen);
    EXPECT_EQ(Pixel(100, 120), kGreen);
    EXPECT_EQ(Pixel(121, 100), 0u);
    EXPECT_EQ(Pixel(100, 121), 0u);
    EXPECT_EQ(Pixel(115, 115), 0u);     // 21.2 from the centre
    EXPECT_EQ(Pixel(114, 114), kGreen); // 19.8 from the centre
}

TEST_F(Graphics, CircleOfTheIrisRadiusReachesEveryCorner) {
    // From the centre of 640 x 480, corner 0, 0 is sqrt(320² + 240²) = 400 away, exactly the
    // radius, so the filled circle must include points on its radius to reach it; the other
    // corners are nearer.
    DrawCircle(320, 240, 400, kWhite, TRUE);
    EXPECT_EQ(Pixel(0, 0), kWhite);
    EXPECT_EQ(Pixel(639, 0), kWhite);
    EXPECT_EQ(Pixel(0, 479), kWhite);
    EXPECT_EQ(Pixel(639, 479), kWhite);
}

TEST_F(Graphics, AlphaBlendMixesByValue) {
    DrawBox(0, 0, 100, 100, kWhite, TRUE);
    // Value 128 of 255 mixes about half: red over white is expected as 0xFF7F7F, black over white
    // as 0x7F7F7F.
    SetDrawBlendMode(DX_BLENDMODE_ALPHA, 128);
    DrawBox(0, 0, 50, 100, kRed, TRUE);
    DrawBox(50, 0, 100, 100, 0x000000, TRUE);
    SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
    EXPECT_COLOUR(Pixel(10, 10), 0xFF7F7Fu);
    EXPECT_COLOUR(Pixel(60, 10), 0x7F7F7Fu);
}

TEST_F(Graphics, AlphaValueIsClamped) {
    DrawBox(0, 0, 100, 100, kWhite, TRUE);
    // A negative value acts as 0, so the red box leaves white; a value over 255 acts as 255, so
    // blue covers fully.
    SetDrawBlendMode(DX_BLENDMODE_ALPHA, -40);
    DrawBox(0, 0, 50, 50, kRed, TRUE);
    SetDrawBlendMode(DX_BLENDMODE_ALPHA, 1000);
    DrawBox(50, 50, 100, 100, kBlue, TRUE);
    EXPECT_EQ(Pixel(10, 10), kWhite);
    EXPECT_EQ(Pixel(60, 60), kBlue);
}

TEST_F(Graphics, MultiplyScalesTheTargetByTheSource) {
    DrawBox(0, 0, 100, 100, GetColor(200, 100, 50), TRUE);
    SetDrawBlendMode(DX_BLENDMODE_MUL, 255);
    // Each channel becomes target * source / 255: 200 * 128 / 255 is about 100, 100 * 255 / 255 =
    // 100, and 50 * 0 = 0.
    DrawBox(0, 0, 100, 100, GetColor(128, 255, 0), TRUE);
    SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
    EXPECT_COLOUR(Pixel(50, 50), GetColor(100, 100, 0));
}

TEST_F(Graphics, MultiplyingAScreenMaskDarkensOutsideTheDisc) {
    // The iris of a scene change: a black mask with a grey ring and a white disc, multiplied in.
    int mask = MakeScreen(640, 480, 0);
    ASSERT_GT(mask, 0);
    DrawBox(0, 0, 640, 480, GetColor(200, 200, 200), TRUE);
    // On the mask: black everywhere, grey out to radius 60, white within 40.
    SetDrawScreen(mask);
    DrawBox(0, 0, 640, 480, 0, TRUE);
    DrawCircle(320, 240, 60, GetColor(128, 128, 128), TRUE);
    DrawCircle(320, 240, 40, kWhite, TRUE);
    SetDrawScreen(DX_SCREEN_BACK);
    SetDrawBlendMode(DX_BLENDMODE_MUL, 255);
    // Multiplied onto the grey 200 back buffer: white keeps 200 in the disc, grey 128 gives about
    // 100 in the ring (50 from the centre), and black clears everything outside to 0.
    DrawGraph(0, 0, mask, TRUE);
    SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
    EXPECT_COLOUR(Pixel(320, 240), GetColor(200, 200, 200));
    EXPECT_COLOUR(Pixel(320 + 50, 240), GetColor(100, 100, 100));
    EXPECT_EQ(Pixel(0, 0), 0u);
}

TEST_F(Graphics, BrightnessModulatesShapesAndImages) {
    int image = LoadMarkerImage(4, 4);
    ASSERT_GT(image, 0);
    // Brightness scales each channel by value / 255, so white becomes 0x80FF00 for the box and for
    // the image's white inside alike.
    SetDrawBright(128, 255, 0);
    DrawBox(0, 0, 10, 10, kWhite, TRUE);
    DrawGraph(20, 0, image, TRUE);
    SetDrawBright(300, 300, 300); // taken as 255
    DrawBox(40, 0, 50, 10, kWhite, TRUE);
    EXPECT_COLOUR(Pixel(5, 5), 0x80FF00u);
    EXPECT_COLOUR(Pixel(21, 1), 0x80FF00u);
    EXPECT_EQ(Pixel(45, 5), kWhite);
}

TEST_F(Graphics, DrawGraphPlacesTheImageAndHonoursItsTransparency) {
    int image = LoadMarkerImage(8, 6);
    ASSERT_GT(image, 0);
    DrawBox(0, 0, 100, 100, 0x404040, TRUE);
    // The 8 x 6 marker at 10, 20: its corners land at x 10 and 17 and y 20 and 25.
    EXPECT_EQ(DrawGraph(10, 20, image, TRUE), 0);
    EXPECT_EQ(Pixel(10, 20), kRed);
    EXPECT_EQ(Pixel(17, 20), kGreen);
    EXPECT_EQ(Pixel(10, 25), kBlue);
    EXPECT_EQ(Pixel(12, 22), kWhite);
    EXPECT_EQ(Pixel(17, 25), 0x404040u); // transparent pixel
    EXPECT_EQ(Pixel(18, 20), 0x404040u); // right of the image
}

TEST_F(Graphics, DrawGraphAcceptsPositionsOffTheScreen) {
    int image = LoadMarkerImage(8, 6);
    // At -4, -5 only the image's bottom row (row 5) reaches screen row 0, covering x -4..3, so its
    // right end, the transparent corner, falls on x 3 and the white beside it on x 2.
    EXPECT_EQ(DrawGraph(-4, -5, image, TRUE), 0);
    EXPECT_EQ(Pixel(3, 0), 0u) << "the transparent corner";
    EXPECT_EQ(Pixel(2, 0), kWhite);
    EXPECT_EQ(Pixel(4, 0), 0u);
    // Near the bottom-right only the image's top-left 4 x 4 is on the screen; its red corner lands
    // at 636, 476.
    EXPECT_EQ(DrawGraph(636, 476, image, TRUE), 0);
    EXPECT_EQ(Pixel(636, 476), kRed);
}

TEST_F(Graphics, RotaGraphCentresScalesRotatesClockwiseAndMirrors) {
    int image = LoadMarkerImage(8, 8);
    ASSERT_GT(image, 0);
    // Unrotated at scale 1: the top-left corner lies at centre - 4.
    DrawRotaGraph(100, 100, 1.0, 0.0, image, TRUE);
    EXPECT_EQ(Pixel(96, 96), kRed);
    EXPECT_EQ(Pixel(103, 96), kGreen);
    // Mirrored: red goes to the top-right.
    DrawRotaGraph(200, 100, 1.0, 0.0, image, TRUE, TRUE);
    EXPECT_EQ(Pixel(203, 96), kRed);
    EXPECT_EQ(Pixel(196, 96), kGreen);
    // A quarter turn clockwise: the top-left corner (red) goes to the top-right, the bottom-left
    // (blue) to the top-left.
    DrawRotaGraph(300, 100, 1.0, M_PI / 2, image, TRUE);
    EXPECT_EQ(Pixel(303, 96), kRed);
    EXPECT_EQ(Pixel(296, 96), kBlue);
    // Scale 2: sixteen pixels wide, each source pixel two.
    DrawRotaGraph(400, 100, 2.0, 0.0, image, TRUE);
    // At scale 2 the top-left lies at 400 - 8 = 392: red covers 392..393, green the last two
    // columns ending at 407, and 391 lies outside.
    EXPECT_EQ(Pixel(392, 92), kRed);
    EXPECT_EQ(Pixel(393, 93), kRed);
    EXPECT_EQ(Pixel(407, 92), kGreen);
    EXPECT_EQ(Pixel(391, 92), 0u);
}

TEST_F(Graphics, AlphaBlendAppliesToImages) {
    int image = LoadMarkerImage(4, 4);
    SetDrawBlendMode(DX_BLENDMODE_ALPHA, 128);
    DrawGraph(0, 0, image, TRUE);
    SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
    // At value 128, red over black gives 0x800000 and white 0x808080; the transparent corner at 3,
    // 3 leaves black.
    EXPECT_COLOUR(Pixel(0, 0), 0x800000u);
    EXPECT_COLOUR(Pixel(1, 1), 0x808080u);
    EXPECT_EQ(Pixel(3, 3), 0u);
}

TEST_F(Graphics, OpaqueImagesDrawLikeAnyOtherInEveryBlendMode) {
    // Fully opaque images are copied rather than blended; each mode must still give its own result.
    std::string path = dir_.File("opaque.png");
    // 0xFF80C040 is opaque with RGB 0x80C040.
    PlatformTesting::WriteRgbaPng(path, 4, 4, std::vector<std::uint32_t>(16, 0xFF80C040));
    int image = LoadGraph(path.c_str());
    int pieces[2] = {};
    ASSERT_GT(image, 0);
    // Two 2 x 2 pieces side by side from the top of the picture; pieces[1] is the right one, so a
    // piece is checked as well as the whole image.
    ASSERT_EQ(LoadDivGraph(path.c_str(), 2, 2, 1, 2, 2, pieces), 0);
    struct Case {
        int mode, value, handle, transparent;
        unsigned int expected;
    };
    // Expected against the 0x404040 background: alpha 128 averages each channel with 0x40 (blue
    // 0x40 stays 0x40), and multiply takes channel * 0x40 / 255.
    const Case cases[] = {
        {DX_BLENDMODE_NOBLEND, 0, image, TRUE, 0x80C040u},
        {DX_BLENDMODE_NOBLEND, 0, pieces[1], TRUE, 0x80C040u},
        {DX_BLENDMODE_NOBLEND, 0, image, FALSE, 0x80C040u},
        {DX_BLENDMODE_ALPHA, 128, image, TRUE, GetColor(0x80 / 2 + 0x40 / 2, 0xC0 / 2 + 0x40 / 2, 0x40)},
        {DX_BLENDMODE_MUL, 255, image, TRUE,
         GetColor(0x80 * 0x40 / 255, 0xC0 * 0x40 / 255, 0x40 * 0x40 / 255)},
    };
    for (const Case& c : cases) {
        DrawBox(0, 0, 10, 10, 0x404040, TRUE);
        SetDrawBright(255, 255, 255);
        SetDrawBlendMode(c.mode, c.value);
        EXPECT_EQ(DrawGraph(2, 2, c.handle, c.transparent), 0);
        SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
        EXPECT_COLOUR(Pixel(3, 3), c.expected) << "mode " << c.mode;
        // 1, 1 lies just outside the image drawn at 2, 2, so no mode may reach past its edge.
        EXPECT_EQ(Pixel(1, 1), 0x404040u) << "mode " << c.mode;
    }
    // Brightness still tints an opaque image drawn with its transparency.
    SetDrawBright(128, 255, 0);
    DrawGraph(2, 2, image, TRUE);
    SetDrawBright(255, 255, 255);
    // 128 scales red to 0x80 * 128 / 255, 255 keeps green 0xC0, and 0 removes blue.
    EXPECT_COLOUR(Pixel(3, 3), GetColor(0x80 * 128 / 255, 0xC0, 0));
}

TEST_F(Graphics, TransparentBordersStayUntouchedOnlyWhenBlended) {
    // Two 6 x 6 pieces side by side: the first transparent but for a red 2 x 3 block at (2, 1) and a
    // green pixel at (4, 4); the second transparent throughout.
    std::vector<std::uint32_t> pixels(12 * 6, 0x00000000);
    for (int y = 1; y < 4; ++y)
        for (int x = 2; x < 4; ++x)
            pixels[y * 12 + x] = 0xFFFF0000;
    pixels[4 * 12 + 4] = 0xFF00FF00;
    std::string path = dir_.File("bordered.png");
    PlatformTesting::WriteRgbaPng(path, 12, 6, pixels);
    int pieces[2] = {};
    // Two 6 x 6 pieces from the 12 x 6 picture.
    ASSERT_EQ(LoadDivGraph(path.c_str(), 2, 2, 1, 6, 6, pieces), 0);
    struct Case {
        int mode, value, transparent;
        unsigned int border, red;
    };
    // Transparent pixels keep the 0x404040 background when drawn with transparency or with alpha
    // blending; only the plain copy without transparency writes their RGB of 0.
    const Case cases[] = {
        {DX_BLENDMODE_NOBLEND, 0, TRUE, 0x404040u, kRed},
        {DX_BLENDMODE_ALPHA, 255, FALSE, 0x404040u, kRed},
        {DX_BLENDMODE_NOBLEND, 0, FALSE, 0u, kRed}, // copied as it is, border and all
    };
    for (const Case& c : cases) {
        DrawBox(0, 0, 40, 20, 0x404040, TRUE);
        SetDrawBlendMode(c.mode, c.value);
        EXPECT_EQ(DrawGraph(10, 10, pieces[0], c.transparent), 0);
        EXPECT_EQ(DrawGraph(20, 10, pieces[1], c.transparent), 0);
        SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
        // Picture pixel 2, 1 of the first piece drawn at 10, 10 lands at 12, 11; 14, 14 is the
        // green pixel and 14, 13 a transparent one beside it.
        EXPECT_EQ(Pixel(12, 11), c.red) << "mode " << c.mode << " transparent " << c.transparent;
        EXPECT_EQ(Pixel(13, 13), c.red) << "mode " << c.mode;
        EXPECT_EQ(Pixel(14, 14), kGreen) << "mode " << c.mode;
        EXPECT_EQ(Pixel(14, 13), c.border) << "mode " << c.mode;
        EXPECT_EQ(Pixel(10, 10), c.border) << "mode " << c.mode;
        EXPECT_EQ(Pixel(15, 15), c.border) << "mode " << c.mode;
        EXPECT_EQ(Pixel(22, 12), c.border) << "mode " << c.mode;
        // x 16 is just past the first piece's six columns and keeps the background in every case.
        EXPECT_EQ(Pixel(16, 10), 0x404040u) << "mode " << c.mode;
    }
}

TEST_F(Graphics, APieceDrawsExactlyItsRectangleInEveryBlendModeScaleAndTurn) {
    // A 24 x 20 picture, transparent black but for a 9 x 7 block at (7, 6): corners of their own
    // colours, a half-transparent pixel and a transparent grey one inside.
    const int w = 24, h = 20;
    std::vector<std::uint32_t> picture(static_cast<std::size_t>(w) * h, 0);
    for (int y = 6; y < 13; ++y)
        for (int x = 7; x < 16; ++x)
            picture[y * w + x] = 0xFFC0C0C0;
    picture[6 * w + 7] = 0xFFFF0000;
    picture[6 * w + 15] = 0xFF00FF00;
    picture[12 * w + 7] = 0xFF0000FF;
    picture[9 * w + 10] = 0x80FFFF00;
    picture[10 * w + 12] = 0x00808080;
    const std::string alone = dir_.File("alone.png");
    PlatformTesting::WriteRgbaPng(alone, w, h, picture);
    // The same picture as the middle one of three pieces, between pieces of opaque magenta that a
    // draw reaching past its piece would show.
    std::vector<std::uint32_t> row(static_cast<std::size_t>(w) * 3 * h, 0xFFFF00FF);
    for (int y = 0; y < h; ++y)
        std::copy_n(picture.begin() + y * w, w, row.begin() + y * w * 3 + w);
    const std::string three = dir_.File("three.png");
    PlatformTesting::WriteRgbaPng(three, w * 3, h, row);
    const int whole = LoadGraph(alone.c_str());
    int pieces[3] = {};
    ASSERT_GT(whole, 0);
    // pieces[1] is the middle piece, with the same pixels as the picture loaded whole.
    ASSERT_EQ(LoadDivGraph(three.c_str(), 3, 3, 1, w, h, pieces), 0);

    struct Blend {
        int mode, value, transparent;
    };
    const Blend blends[] = {{DX_BLENDMODE_NOBLEND, 0, TRUE},
                            {DX_BLENDMODE_NOBLEND, 0, FALSE},
                            {DX_BLENDMODE_ALPHA, 128, TRUE},
                            {DX_BLENDMODE_ALPHA, 255, FALSE},
                            {DX_BLENDMODE_MUL, 255, TRUE}};
    // frame: what a copy covers, cut to the screen; empty where the frame's edges fall between pixels
    // (SDL rounds them), not checked.
    struct Place {
        int x, y;
        double scale, angle;
        int turn;
        bool rota;
        SDL_Rect frame;
    };
    // Worked frames: a rota draw centres the picture on 60, 50, so the 24 x 20 covers from 48, 40;
    // a quarter turn makes it 20 x 24 from 50, 38; scale 0.5 gives 12 x 10 from 54, 45. A plain
    // draw at -10, -8 is cut by the screen to 14 x 12 from 0, 0.
    const Place places[] = {{30, 40, 1, 0, 0, false, {30, 40, 24, 20}},
                            {-10, -8, 1, 0, 0, false, {0, 0, 14, 12}},
                            {60, 50, 1, 0, 0, true, {48, 40, 24, 20}},
                            {60, 50, 1, 0, 1, true, {48, 40, 24, 20}},
                            {60, 50, 2, 0, 0, true, {36, 30, 48, 40}},
                            {60, 50, 2, 0, 1, true, {36, 30, 48, 40}},
                            {60, 50, 2, M_PI, 1, true, {36, 30, 48, 40}},
                            {60, 50, 1, M_PI / 2, 0, true, {50, 38, 20, 24}},
                            {60, 50, 1, -M_PI / 2, 1, true, {50, 38, 20, 24}},
                            {60, 50, 0.5, 0, 0, true, {54, 45, 12, 10}},
                            {60, 50, 1.5, 0, 1, true, {42, 35, 36, 30}},
                            {60, 50, 2.5, 0, 0, true, {30, 25, 60, 50}},
                            {60, 50, 1.5, 0.7, 1, true, {}},
                            {60, 50, 1.25, M_PI / 2, 0, true, {}}};
    const unsigned int background = 0x406080;
    // Clears the whole back buffer to the background without blending, draws once in the given
    // blend and place, resets the mode and reads back the 640 x 480 result, so the whole picture
    // and the piece are drawn under the same conditions and compared pixel for pixel.
    const auto drawn = [&](int handle, const Blend& blend, const Place& place) {
        SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
        DrawBox(0, 0, 640, 480, background, TRUE);
        SetDrawBlendMode(blend.mode, blend.value);
        if (place.rota)
            DrawRotaGraph(place.x, place.y, place.scale, place.angle, handle, blend.transparent, place.turn);
        else
            DrawGraph(place.x, place.y, handle, blend.transparent);
        SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
        std::vector<std::uint32_t> pixels;
        int width = 0, height = 0;
        EXPECT_TRUE(Platform::Graphics::ReadBackBuffer(pixels, &width, &height));
        return pixels;
    };
    for (const Blend& blend : blends) {
        for (const Place& place : places) {
            SCOPED_TRACE(testing::Message()
                         << "mode " << blend.mode << " transparent " << blend.transparent << " at ("
                         << place.x << ", " << place.y << ") scale " << place.scale << " angle "
                         << place.angle << " turn " << place.turn);
            const std::vector<std::uint32_t> expected = drawn(whole, blend, place);
            const std::vector<std::uint32_t> actual = drawn(pieces[1], blend, place);
            ASSERT_EQ(actual.size(), expected.size());
            int differing = 0;
            for (std::size_t i = 0; i < expected.size(); ++i)
                differing += expected[i] != actual[i] ? 1 : 0;
            // Any differing pixel means the piece drew some of its magenta neighbours or missed
            // part of its own rectangle.
            EXPECT_EQ(differing, 0);
            // A copy covers its rectangle to the pixel: every pixel of it differs from the background.
            if (blend.mode != DX_BLENDMODE_NOBLEND || blend.transparent || SDL_RectEmpty(&place.frame))
                continue;
            // Bounding box of all pixels that are not the background, started from values any such
            // pixel replaces; covered counts them.
            int left = 640, top = 480, right = -1, bottom = -1, covered = 0;
            for (int y = 0; y < 480; ++y) {
                for (int x = 0; x < 640; ++x) {
                    // Only RGB is compared; the top byte of the read-back is masked off.
                    if ((actual[static_cast<std::size_t>(y) * 640 + x] & 0xFFFFFF) == background) continue;
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                    ++covered;
                }
            }
            const SDL_Rect drawnFrame{left, top, right - left + 1, bottom - top + 1};
            EXPECT_TRUE(SDL_RectEquals(&drawnFrame, &place.frame))
                << "covered " << drawnFrame.x << ", " << drawnFrame.y << " " << drawnFrame.w << " x "
                << drawnFrame.h;
            // As many covered pixels as the frame's area means the box has no gaps.
            EXPECT_EQ(covered, place.frame.w * place.frame.h);
        }
    }
}

TEST_F(Graphics, DrawAreaClipsWithExclusiveRightAndBottom) {
    // Area 10, 10 to 20, 30 draws x 10..19 and y 10..29; the circle of radius 50 would reach past
    // it on every side but is cut the same way.
    EXPECT_EQ(SetDrawArea(10, 10, 20, 30), 0);
    DrawBox(0, 0, 640, 480, kRed, TRUE);
    DrawCircle(15, 15, 50, kRed, TRUE);
    EXPECT_EQ(Pixel(10, 10), kRed);
    EXPECT_EQ(Pixel(19, 29), kRed);
    EXPECT_EQ(Pixel(20, 29), 0u);
    EXPECT_EQ(Pixel(19, 30), 0u);
    EXPECT_EQ(Pixel(9, 10), 0u);
    // Resetting to the whole screen makes 0, 0 drawable again.
    SetDrawArea(0, 0, 640, 480);
    DrawBox(0, 0, 5, 5, kGreen, TRUE);
    EXPECT_EQ(Pixel(0, 0), kGreen);
}

TEST_F(Graphics, EmptyDrawAreaDrawsNothing) {
    // Zero width, and then right and bottom smaller than left and top, both leave nothing to draw.
    SetDrawArea(50, 50, 50, 80);
    DrawBox(0, 0, 640, 480, kRed, TRUE);
    SetDrawArea(60, 60, 40, 40);
    DrawBox(0, 0, 640, 480, kRed, TRUE);
    EXPECT_EQ(Pixel(50, 60), 0u);
    EXPECT_EQ(Pixel(45, 45), 0u);
}

TEST_F(Graphics, SetDrawScreenResetsTheClipArea) {
    SetDrawArea(0, 0, 1, 1);
    // Setting the draw screen, even to the one already in use, puts the clip back to the whole
    // target.
    SetDrawScreen(DX_SCREEN_BACK);
    DrawBox(0, 0, 640, 480, kRed, TRUE);
    EXPECT_EQ(Pixel(639, 479), kRed);
}

TEST_F(Graphics, ScreensCollectDrawingAndDrawAsImages) {
    // Drawing after SetDrawScreen goes to the 64 x 32 screen; drawn as an image at 100, 100 it
    // covers x 100..163 and y 100..131.
    int screen = MakeScreen(64, 32, 0);
    ASSERT_GT(screen, 0);
    EXPECT_EQ(SetDrawScreen(screen), 0);
    ClearDrawScreen();
    DrawBox(0, 0, 64, 32, kBlue, TRUE);
    DrawBox(0, 0, 8, 8, kRed, TRUE);
    EXPECT_EQ(Pixel(0, 0), 0u); // the back buffer is untouched
    SetDrawScreen(DX_SCREEN_BACK);
    DrawGraph(100, 100, screen, TRUE);
    EXPECT_EQ(Pixel(100, 100), kRed);
    EXPECT_EQ(Pixel(163, 131), kBlue);
    EXPECT_EQ(Pixel(164, 131), 0u);
}

TEST_F(Graphics, NewScreenIsOpaqueBlack) {
    DrawBox(0, 0, 640, 480, kWhite, TRUE);
    // The new 10 x 10 screen draws as opaque black over white; 10, 10 lies just outside it.
    int screen = MakeScreen(10, 10, 0);
    DrawGraph(0, 0, screen, TRUE);
    EXPECT_EQ(Pixel(5, 5), 0u);
    EXPECT_EQ(Pixel(10, 10), kWhite);
}

TEST_F(Graphics, DivGraphPiecesRunAlongRowsFromTheTopLeft) {
    // A 3 x 2 grid of 4 x 4 pieces, piece i filled with colour i + 1.
    const int w = 4, h = 4, xCount = 3, yCount = 2;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * xCount * h * yCount);
    for (int y = 0; y < h * yCount; ++y) {
        for (int x = 0; x < w * xCount; ++x) {
            // Piece index is row * xCount + column, its colour 0x10 * (index + 1) in the low byte:
            // column 1 of row 1 is index 4, colour 0x50.
            int piece = (y / h) * xCount + x / w;
            pixels[static_cast<std::size_t>(y) * w * xCount + x] = 0xFF000000u | (0x10u * (piece + 1));
        }
    }
    std::string path = dir_.File("grid.png");
    PlatformTesting::WriteRgbaPng(path, w * xCount, h * yCount, pixels);
    int handles[5] = {};
    // Only 5 of the 6 grid pieces are asked for; they run along the top row first, so handles[3]
    // and handles[4] are the first two of the second row.
    ASSERT_EQ(LoadDivGraph(path.c_str(), 5, xCount, yCount, w, h, handles), 0);
    for (int i = 0; i < 5; ++i) {
        ASSERT_GT(handles[i], 0);
        DrawGraph(i * 10, 0, handles[i], TRUE);
    }
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Pixel(i * 10, 0), 0x10u * (i + 1)) << "piece " << i;
        EXPECT_EQ(Pixel(i * 10 + 3, 3), 0x10u * (i + 1)) << "piece " << i;
        EXPECT_EQ(Pixel(i * 10 + 4, 0), 0u) << "piece " << i << " is 4 wide";
    }
    // Deleting one piece leaves the others drawable.
    EXPECT_EQ(DeleteGraph(handles[0]), 0);
    EXPECT_EQ(DrawGraph(0, 20, handles[1], TRUE), 0);
    EXPECT_EQ(Pixel(0, 20), 0x20u);
}

TEST_F(Graphics, DivGraphOfAnImageSmallerThanTheGridFails) {
    std::string path = dir_.File("small.png");
    PlatformTesting::WriteRgbaPng(path, 8, 8, std::vector<std::uint32_t>(64, 0xFFFFFFFF));
    // The handles start at 7, so the test sees that a failed load sets each one to -1.
    int handles[4] = {7, 7, 7, 7};
    testing::internal::CaptureStderr();
    // Four 4-wide pieces need 16 columns, and the image has 8.
    EXPECT_EQ(LoadDivGraph(path.c_str(), 4, 4, 1, 4, 4, handles), -1);
    std::string err = testing::internal::GetCapturedStderr();
    for (int h : handles)
        EXPECT_EQ(h, -1);
    EXPECT_NE(err.find("small.png"), std::string::npos) << err;
    int more[3] = {7, 7, 7};
    // Three pieces from a 1 x 1 grid fail too, and all three slots are set to -1.
    EXPECT_EQ(LoadDivGraph(path.c_str(), 3, 1, 1, 4, 4, more), -1) << "more pieces than the grid holds";
    for (int h : more)
        EXPECT_EQ(h, -1);
}

TEST_F(Graphics, BadImageFilesGiveMinusOneAndOneLineNamingTheFile) {
    std::string good = dir_.File("good.png");
    PlatformTesting::WriteRgbaPng(good, 16, 16, std::vector<std::uint32_t>(256, 0xFF123456));
    std::string bytes = PlatformTesting::ReadFile(good);
    // Damaged files: only the 8-byte signature, a cut through the header chunk, text and nothing
    // at all; missing.png is never written.
    PlatformTesting::WriteFile(dir_.File("header-only.png"), bytes.substr(0, 8));
    PlatformTesting::WriteFile(dir_.File("cut-in-header.png"), bytes.substr(0, 20));
    PlatformTesting::WriteFile(dir_.File("text.png"), "this is not a picture\n");
    PlatformTesting::WriteFile(dir_.File("empty.png"), "");
    for (const char* name :
         {"missing.png", "header-only.png", "cut-in-header.png", "text.png", "empty.png"}) {
        std::string path = dir_.File(name);
        testing::internal::CaptureStderr();
        EXPECT_EQ(LoadGraph(path.c_str()), -1) << name;
        int handles[1] = {5};
        EXPECT_EQ(LoadDivGraph(path.c_str(), 1, 1, 1, 4, 4, handles), -1) << name;
        EXPECT_EQ(handles[0], -1);
        std::string err = testing::internal::GetCapturedStderr();
        // One line per failed load, each naming the file.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
        EXPECT_NE(err.find(name), std::string::npos) << err;
    }
}

// The load reads the header and the chunks before the image data through libpng: damage there fails
// the load itself. Damage in or after the image data is found by the decode: the first use names the
// file once and draws nothing. What libpng takes whole is drawn.
TEST_F(Graphics, DamagedChunksFailTheLoadOrTheFirstUse) {
    std::string good = dir_.File("good.png");
    PlatformTesting::WriteRgbaPng(good, 16, 16, std::vector<std::uint32_t>(256, 0xFF123456));
    const std::string bytes = PlatformTesting::ReadFile(good);
    const Chunks chunks = SplitChunks(bytes);
    const std::size_t imageData = FindChunk(chunks, "IDAT");
    ASSERT_LT(imageData, chunks.size());

    const std::size_t idat = bytes.find("IDAT");
    std::string flipped = bytes; // one bit of the image data changed, the CRC left as it was
    // idat points at the chunk type, so idat + 4 is the first data byte and idat + 6 the third.
    flipped[idat + 4 + 2] = static_cast<char>(flipped[idat + 4 + 2] ^ 0x10);
    std::string headerCrc = bytes; // one bit of the header changed, its CRC left as it was
    // 8 + 8 skips the signature and the IHDR length and type; byte 3 of its data is the low byte
    // of the width, turning 16 into 17.
    headerCrc[8 + 8 + 3] = static_cast<char>(headerCrc[8 + 8 + 3] ^ 0x01);
    Chunks noEnd = chunks;
    noEnd.pop_back();
    Chunks badColour = chunks;
    // Byte 9 of the IHDR data is the colour type, and 7 is not one PNG defines.
    badColour[0].second[9] = 7;
    Chunks criticalBefore = chunks;
    // An upper-case first letter makes QRST a critical chunk libpng does not know; it goes just
    // before the first IDAT.
    criticalBefore.insert(criticalBefore.begin() + static_cast<long>(imageData), {"QRST", "data"});
    Chunks criticalAfter = chunks;
    // end() - 1 puts it before the last chunk.
    criticalAfter.insert(criticalAfter.end() - 1, {"QRST", "data"});
    Chunks noData = chunks;
    noData.erase(noData.begin() + static_cast<long>(imageData));
    enum class Outcome { RefusedAtLoad, NamedAtFirstUse, Drawn };
    const struct {
        const char* name;
        std::string file;
        Outcome outcome;
    } cases[] = {
        {"header-crc.png", headerCrc, Outcome::RefusedAtLoad},
        {"colour.png", JoinChunks(badColour), Outcome::RefusedAtLoad},
        {"critical-before.png", JoinChunks(criticalBefore), Outcome::RefusedAtLoad},
        {"no-data.png", JoinChunks(noData), Outcome::RefusedAtLoad},
        {"cut-in-data.png", bytes.substr(0, idat + 4 + 10), Outcome::NamedAtFirstUse},
        {"crc.png", flipped, Outcome::NamedAtFirstUse},
        {"no-end.png", JoinChunks(noEnd), Outcome::NamedAtFirstUse},
        // libpng passes over an unknown critical chunk once the image is read.
        {"critical-after.png", JoinChunks(criticalAfter), Outcome::Drawn},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir_.File(c.name);
        PlatformTesting::WriteFile(path, c.file);
        ClearDrawScreen();
        testing::internal::CaptureStderr();
        const int handle = LoadGraph(path.c_str());
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(handle == -1, c.outcome == Outcome::RefusedAtLoad) << err;
        if (handle != -1) {
            EXPECT_EQ(err, "");
            testing::internal::CaptureStderr();
            // Two draws of a damaged image give -1 each, yet the error count below allows one
            // line: the failure is named at the first use only.
            EXPECT_EQ(DrawGraph(0, 0, handle, TRUE), c.outcome == Outcome::Drawn ? 0 : -1);
            EXPECT_EQ(DrawGraph(0, 0, handle, TRUE), c.outcome == Outcome::Drawn ? 0 : -1);
            err = testing::internal::GetCapturedStderr();
            // Pixel 5, 5 shows the image colour only when the image drew.
            EXPECT_EQ(Pixel(5, 5), c.outcome == Outcome::Drawn ? 0x123456u : 0u);
        }
        const bool named = c.outcome != Outcome::Drawn;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), named ? 1 : 0) << err;
        EXPECT_EQ(err.find(c.name) != std::string::npos, named) << err;
    }

    // An ancillary chunk with a wrong CRC is only dropped, as libpng does.
    std::string ancillary = JoinChunks(Chunks{chunks[0], {"tEXt", std::string("Note\0x", 6)}});
    ancillary[ancillary.size() - 1] ^= 0x01;
    Chunks rest(chunks.begin() + 1, chunks.end());
    // The remaining chunks follow without their own copy of the signature, cut off by substr(8).
    ancillary += JoinChunks(rest).substr(8);
    std::string path = dir_.File("ancillary.png");
    PlatformTesting::WriteFile(path, ancillary);
    int handle = LoadGraph(path.c_str());
    ASSERT_GT(handle, 0);
    EXPECT_EQ(DrawGraph(0, 0, handle, TRUE), 0);
    EXPECT_EQ(Pixel(5, 5), 0x123456u);
}

// Busy for this much of the thread's CPU time.
void SpendCpu(long long ns) {
    // Reads the calling thread's CPU clock in nanoseconds, so the wait counts CPU this thread used
    // rather than wall time; the volatile sink keeps the busy loop from being removed by the
    // optimiser.
    auto now = [] {
        timespec time{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
        return static_cast<long long>(time.tv_sec) * 1000000000LL + time.tv_nsec;
    };
    const long long until = now() + ns;
    volatile unsigned sink = 0;
    while (now() < until)
        sink = sink + 1;
}

// Image handles whose texture is still to be made from their decode.
int PendingImages() {
    int count = 0;
    // Counts occupied slots of the shared graphics state still marked pending; empty slots are
    // skipped.
    for (const auto& slot : Platform::Graphics::GetState().images)
        count += slot && slot->pending ? 1 : 0;
    return count;
}

TEST_F(Graphics, FlipsMakeTheTexturesOfFinishedDecodesOneAFrame) {
    constexpr int kImages = 4;
    constexpr std::uint32_t kColours[kImages] = {0x400000, 0x004000, 0x000040, 0x404040};
    std::vector<int> handles;
    for (int i = 0; i < kImages; ++i) {
        const std::string path = dir_.File("plain" + std::to_string(i) + ".png");
        PlatformTesting::WriteRgbaPng(path, 8, 8, std::vector<std::uint32_t>(64, 0xFF000000u | kColours[i]));
        handles.push_back(LoadGraph(path.c_str()));
        ASSERT_GT(handles.back(), 0);
    }
    ASSERT_EQ(DeleteGraph(handles[1]), 0); // released before its texture was made
    int pending = PendingImages();
    // The deleted handle is not counted, so three remain.
    ASSERT_EQ(pending, kImages - 1);
    // Each flip may make at most one texture, so the count may fall by one per flip; the 5 ms
    // sleeps give the decodes time to finish, and 2000 flips bound the wait.
    for (int flip = 0; flip < 2000 && pending > 0; ++flip) {
        ScreenFlip();
        const int now = PendingImages();
        EXPECT_GE(now, pending - 1) << "at most one texture a frame";
        pending = now;
        if (pending > 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(pending, 0) << "each finished decode became a texture before its first use";

    const std::string first = dir_.File("first.png"), second = dir_.File("second.png");
    PlatformTesting::WriteRgbaPng(first, 8, 8, std::vector<std::uint32_t>(64, 0xFF808080u));
    PlatformTesting::WriteRgbaPng(second, 8, 8, std::vector<std::uint32_t>(64, 0xFF808080u));
    // Two loads of the same grey picture: used is drawn at once, unused waits for a flip.
    const int used = LoadGraph(first.c_str());
    const int unused = LoadGraph(second.c_str());
    ASSERT_GT(unused, 0);
    // Its decode ends before the first use of the other: polled a millisecond apart, far longer than it
    // takes.
    for (int poll = 0; poll < 60000 && !Platform::Graphics::AwaitsTexture(unused); ++poll)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(Platform::Graphics::AwaitsTexture(unused));
    EXPECT_EQ(DrawGraph(0, 0, used, FALSE), 0); // a first use: its texture is made now
    ScreenFlip();
    // The flip after a first-use texture makes none, so unused stays pending.
    EXPECT_EQ(PendingImages(), 1) << "a frame that made a texture at a first use gets no more";
    // Spends 10 ms of this thread's CPU before the next flip.
    SpendCpu(10000000);
    ScreenFlip();
    EXPECT_EQ(PendingImages(), 1) << "nor does a frame that took much CPU";
    // Flips after short sleeps make the last texture.
    for (int flip = 0; flip < 2000 && PendingImages() > 0; ++flip) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ScreenFlip();
    }
    EXPECT_EQ(PendingImages(), 0) << "light frames do";
    for (int i = 0; i < kImages; ++i) {
        // Handle 1 was deleted, so its draw gives -1; each other image must show its colour at its
        // centre.
        EXPECT_EQ(DrawGraph(10 * i, 0, handles[static_cast<size_t>(i)], FALSE), i == 1 ? -1 : 0) << i;
        if (i != 1) {
            EXPECT_EQ(Pixel(10 * i + 4, 4), kColours[i]) << i;
        }
    }
}

TEST_F(Graphics, ImageDataThatDoesNotInflateFailsAtFirstUseOncePerLoad) {
    std::string good = dir_.File("good.png");
    PlatformTesting::WriteRgbaPng(good, 16, 16, std::vector<std::uint32_t>(256, 0xFF123456));
    Chunks chunks = SplitChunks(PlatformTesting::ReadFile(good));
    std::string& data = chunks[FindChunk(chunks, "IDAT")].second;
    // From the third byte of the data on; JoinChunks below writes the CRC for the changed data.
    std::fill(data.begin() + 2, data.end(), '\xff'); // a valid CRC over data zlib cannot inflate
    std::string path = dir_.File("garbage.png");
    PlatformTesting::WriteFile(path, JoinChunks(chunks));

    testing::internal::CaptureStderr();
    const int whole = LoadGraph(path.c_str());
    int pieces[4] = {};
    // Four 8 x 8 pieces of the 16 x 16 image.
    const int divided = LoadDivGraph(path.c_str(), 4, 2, 2, 8, 8, pieces);
    // A third load deleted before any use: it is never drawn and adds no error line.
    const int deleted = LoadGraph(path.c_str());
    std::string err = testing::internal::GetCapturedStderr();
    ASSERT_GT(whole, 0);
    ASSERT_EQ(divided, 0);
    ASSERT_GT(deleted, 0);
    EXPECT_EQ(err, "") << "the structure is sound, so the loads succeed";
    EXPECT_EQ(DeleteGraph(deleted), 0) << "a handle still decoding can be deleted";

    testing::internal::CaptureStderr();
    // Repeated draws of the whole image and the draws of all four pieces give -1, yet only two
    // lines come: one for the whole image's load and one for the pieces' shared load.
    EXPECT_EQ(DrawGraph(0, 0, whole, TRUE), -1);
    EXPECT_EQ(DrawGraph(0, 0, whole, TRUE), -1);
    for (int piece : pieces)
        EXPECT_EQ(DrawRotaGraph(50, 50, 1.0, 0.0, piece, TRUE), -1);
    EXPECT_EQ(DeleteGraph(whole), -1) << "it behaves as a deleted handle";
    err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2)
        << "one line for each of the two loads used: " << err;
    EXPECT_NE(err.find("garbage.png"), std::string::npos) << err;
    EXPECT_EQ(Pixel(0, 0), 0u) << "nothing drawn";
}

TEST_F(Graphics, GreyRgbSixteenBitAndPalettedImagesLoad) {
    struct Case {
        const char* name;
        png_uint_32 format;
    };
    // Grey, RGB without alpha, 16-bit linear RGBA and paletted, each written by libpng's
    // simplified API as a 2 x 2 white picture.
    for (const Case& c :
         {Case{"grey.png", PNG_FORMAT_GRAY}, Case{"rgb.png", PNG_FORMAT_RGB},
          Case{"linear.png", PNG_FORMAT_LINEAR_RGB_ALPHA}, Case{"mapped.png", PNG_FORMAT_RGB_COLORMAP}}) {
        SCOPED_TRACE(c.name);
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = 2;
        image.height = 2;
        image.format = c.format;
        // PNG_IMAGE_SIZE gives the buffer size for the width, height and format set above.
        std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image), 0xFF); // all white
        std::vector<png_byte> colourmap(3, 0xFF);                  // one white entry
        // A paletted picture's pixels are indices, all 0 here, pointing at the single white entry.
        if (c.format & PNG_FORMAT_FLAG_COLORMAP) {
            image.colormap_entries = 1;
            std::fill(pixels.begin(), pixels.end(), 0);
        }
        std::string path = dir_.File(c.name);
        ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, colourmap.data()));
        int handle = LoadGraph(path.c_str());
        ASSERT_GT(handle, 0);
        ClearDrawScreen();
        DrawGraph(0, 0, handle, TRUE);
        EXPECT_EQ(Pixel(1, 1), kWhite);
        // 2, 2 lies just outside the 2 x 2 picture.
        EXPECT_EQ(Pixel(2, 2), 0u);
    }
}

TEST_F(Graphics, InvalidHandlesAreRejectedWithoutHarm) {
    int image = LoadMarkerImage(4, 4);
    int screen = MakeScreen(16, 16, 0);
    ASSERT_GT(image, 0);
    ASSERT_GT(screen, 0);
    EXPECT_EQ(DeleteGraph(image), 0);
    // A second delete of the same handle fails.
    EXPECT_EQ(DeleteGraph(image), -1);
    // The deleted image, -1, 0, -2 and a number never handed out are refused by draws and deletes
    // alike.
    for (int handle : {-1, 0, image, 99999, -2}) {
        SCOPED_TRACE(handle);
        EXPECT_EQ(DrawGraph(0, 0, handle, TRUE), -1);
        EXPECT_EQ(DrawRotaGraph(10, 10, 1.0, 0.0, handle, TRUE), -1);
        EXPECT_EQ(DeleteGraph(handle), -1);
    }
    // 0 and the deleted image handle cannot become draw targets.
    EXPECT_EQ(SetDrawScreen(0), -1);
    EXPECT_EQ(SetDrawScreen(image), -1);
    // None of the refused calls drew anything.
    EXPECT_EQ(Pixel(0, 0), 0u);
    // A screen deleted while it is the draw target leaves drawing on the back buffer.
    SetDrawScreen(screen);
    EXPECT_EQ(DeleteGraph(screen), 0);
    DrawBox(0, 0, 2, 2, kRed, TRUE);
    EXPECT_EQ(Pixel(0, 0), kRed);
}

TEST_F(Graphics, HandlesAreNotReusedAfterRelease) {
    int first = LoadMarkerImage(4, 4);
    // InitGraph releases everything; the next load gets a new number, and the old one stays
    // invalid.
    EXPECT_EQ(InitGraph(), 0);
    int second = LoadMarkerImage(4, 4);
    EXPECT_NE(first, second);
    EXPECT_EQ(DrawGraph(0, 0, first, TRUE), -1);
    EXPECT_EQ(DrawGraph(0, 0, second, TRUE), 0);
}

TEST_F(Graphics, InitGraphReleasesImagesAndScreens) {
    int image = LoadMarkerImage(4, 4);
    int screen = MakeScreen(8, 8, 0);
    SetDrawScreen(screen);
    EXPECT_EQ(InitGraph(), 0);
    // Both the image and the screen are gone, and the screen set as target is dropped with them.
    EXPECT_EQ(DrawGraph(0, 0, image, TRUE), -1);
    EXPECT_EQ(DrawGraph(0, 0, screen, TRUE), -1);
    DrawBox(0, 0, 4, 4, kGreen, TRUE);
    EXPECT_EQ(Pixel(1, 1), kGreen) << "drawing falls back to the back buffer";
}

TEST_F(Graphics, MakeScreenRejectsBadSizes) {
    EXPECT_EQ(MakeScreen(0, 10, 0), -1);
    EXPECT_EQ(MakeScreen(10, -1, 0), -1);
    // A width of 100000 is refused as too large.
    EXPECT_EQ(MakeScreen(100000, 10, 0), -1);
}

TEST_F(Graphics, DrawingBeforeStartUpIsRejected) {
    // After the reset nothing is started again, so every call gives -1.
    PlatformAutomation::Reset();
    EXPECT_EQ(DrawBox(0, 0, 10, 10, kRed, TRUE), -1);
    EXPECT_EQ(DrawCircle(5, 5, 5, kRed, TRUE), -1);
    EXPECT_EQ(LoadGraph("graphics/none.png"), -1);
    EXPECT_EQ(MakeScreen(10, 10, 0), -1);
    EXPECT_EQ(ClearDrawScreen(), -1);
    EXPECT_EQ(ScreenFlip(), -1);
    EXPECT_EQ(ProcessMessage(), -1);
}

} // namespace
