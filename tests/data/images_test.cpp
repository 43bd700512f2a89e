// The generated pictures, read back with libpng (not through the game): names, sizes and 8-bit RGBA;
// every piece the game draws has something in it; the tiles are opaque exactly where they collide;
// sprites stand on the bottom of their cell and stay off its other edges; animations move; the
// explosion burns out as soft smoke; panel icons let their numbers read; captions leave the menu band
// clear.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kDataDir = EXB_TEST_DATA_DIR;

// The two Japanese names, from their code points: 投げる (U+6295 U+3052 U+308B) and
// けちゃぷほー (U+3051 U+3061 U+3083 U+3077 U+307B U+30FC), NFC.
const std::string kThrowPath = "graphics/\xE6\x8A\x95\xE3\x81\x92\xE3\x82\x8B.png";
const std::string kCannonPath =
    "graphics/\xE3\x81\x91\xE3\x81\xA1\xE3\x82\x83\xE3\x81\xB7\xE3\x81\xBB\xE3\x83\xBCo-zi.png";

struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    unsigned char Channel(int x, int y, int c) const {
        return rgba[(static_cast<size_t>(y) * width + x) * 4 + c];
    }
    unsigned char Alpha(int x, int y) const { return Channel(x, y, 3); }
};

// Loads an 8-bit RGBA PNG; fails the test when it is missing or stored in another format.
Image Load(const std::string& relative) {
    Image out;
    const std::string path = (kDataDir / relative).string();
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) {
        ADD_FAILURE() << relative << ": " << img.message;
        return out;
    }
    EXPECT_EQ(img.format, static_cast<png_uint_32>(PNG_FORMAT_RGBA)) << relative << " is not 8-bit RGBA";
    img.format = PNG_FORMAT_RGBA;
    out.width = static_cast<int>(img.width);
    out.height = static_cast<int>(img.height);
    out.rgba.resize(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, out.rgba.data(), 0, nullptr)) {
        ADD_FAILURE() << relative << ": " << img.message;
        out = {};
    }
    return out;
}

struct Region {
    int x, y, w, h;
};

// How much of a region is visible: share of pixels with alpha > 0, and with alpha 255.
struct Coverage {
    double visible = 0, opaque = 0, meanAlpha = 0;
};

Coverage Measure(const Image& im, Region r) {
    long visible = 0, opaque = 0, sum = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) {
            const int a = im.Alpha(x, y);
            visible += a > 0;
            opaque += a == 255;
            sum += a;
        }
    const double n = static_cast<double>(r.w) * r.h;
    return {visible / n, opaque / n, sum / n / 255.0};
}

// Bounding rows of the pixels with alpha above `threshold`; top = h when there are none.
struct Rows {
    int top, bottom;
};
Rows InkRows(const Image& im, Region r, int threshold = 128) {
    Rows out{r.h, -1};
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x)
            if (im.Alpha(r.x + x, r.y + y) > threshold) {
                out.top = std::min(out.top, y);
                out.bottom = std::max(out.bottom, y);
            }
    return out;
}

Region Piece(int index, int columns, int w, int h) {
    return {(index % columns) * w, (index / columns) * h, w, h};
}

bool SamePixels(const Image& im, Region a, Region b) {
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x)
            for (int c = 0; c < 4; ++c)
                if (im.Channel(a.x + x, a.y + y, c) != im.Channel(b.x + x, b.y + y, c)) return false;
    return true;
}

struct SheetSpec {
    std::string path;
    int width, height;
    int pieceWidth, pieceHeight;
    std::vector<int> drawnPieces; // the pieces the game ever shows
};

std::vector<int> Range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i < to; ++i)
        v.push_back(i);
    return v;
}

const std::vector<SheetSpec>& Sheets() {
    static const std::vector<SheetSpec> sheets = {
        {"graphics/1gou.png", 192, 64, 64, 64, Range(0, 3)},
        {"graphics/2gou.png", 256, 64, 64, 64, Range(0, 4)},
        {"graphics/3gou.png", 256, 64, 64, 64, Range(0, 4)},
        {"graphics/item.png", 576, 64, 64, 64, Range(0, 6)},
        {"graphics/kagu.png", 320, 192, 64, 64, Range(1, 15)},
        {"graphics/brisel.png", 256, 64, 64, 64, Range(0, 4)},
        {"graphics/o-zi.png", 256, 64, 64, 64, Range(0, 4)},
        {kThrowPath, 256, 64, 64, 64, Range(0, 4)},
        {kCannonPath, 64, 64, 64, 64, {0}},
        {"graphics/kabegami.png", 640, 480, 640, 480, {0}},
        {"graphics/red_checker.png", 64, 128, 64, 128, {0}},
        {"graphics/title_font.png", 640, 480, 640, 480, {0}},
        {"graphics/gameclear_font.png", 640, 480, 640, 480, {0}},
        {"graphics/Explode/Explosion.png", 800, 160, 80, 80, Range(0, 11)},
        {"graphics/Gameover.png", 512, 100, 64, 100, Range(0, 8)},
        {"graphics/gameover_font.png", 640, 480, 640, 480, {0}},
    };
    return sheets;
}

TEST(GeneratedImages, EveryFileHasItsNameSizeAndVisiblePieces) {
    ASSERT_EQ(Sheets().size(), 16u);
    for (const SheetSpec& s : Sheets()) {
        SCOPED_TRACE(s.path);
        const Image im = Load(s.path);
        ASSERT_EQ(im.width, s.width);
        ASSERT_EQ(im.height, s.height);
        const int columns = s.width / s.pieceWidth;
        for (int piece : s.drawnPieces) {
            const Coverage c = Measure(im, Piece(piece, columns, s.pieceWidth, s.pieceHeight));
            // The faint boss-gate tile is the least covered piece the game draws.
            EXPECT_GT(c.visible, 0.02) << "piece " << piece << " is empty";
        }
    }
}

// Every row of every picture, as stored: the filter byte that starts it in the inflated image data.
std::vector<int> RowFilters(const std::string& relative, int width, int height) {
    std::ifstream in(kDataDir / relative, std::ios::binary);
    const std::vector<unsigned char> file{std::istreambuf_iterator<char>(in), {}};
    std::vector<unsigned char> compressed;
    for (size_t at = 8; at + 12 <= file.size();) {
        const size_t length = (size_t{file[at]} << 24) | (size_t{file[at + 1]} << 16) |
                              (size_t{file[at + 2]} << 8) | file[at + 3];
        if (length > file.size() - at - 12) break; // a damaged chunk: the data then does not inflate
        if (std::string(file.begin() + at + 4, file.begin() + at + 8) == "IDAT")
            compressed.insert(compressed.end(), file.begin() + at + 8, file.begin() + at + 8 + length);
        at += 12 + length;
    }
    const size_t stride = static_cast<size_t>(width) * 4 + 1;
    std::vector<unsigned char> raw(stride * height);
    uLongf rawSize = raw.size();
    std::vector<int> filters;
    if (uncompress(raw.data(), &rawSize, compressed.data(), compressed.size()) != Z_OK ||
        rawSize != raw.size())
        return filters;
    for (int y = 0; y < height; ++y)
        filters.push_back(raw[y * stride]);
    return filters;
}

// The game decodes every picture on its way to the first frame: rows stored unfiltered decode about
// a quarter faster than libpng's chosen filters, for files about as small.
TEST(GeneratedImages, RowsAreStoredUnfiltered) {
    for (const SheetSpec& s : Sheets()) {
        SCOPED_TRACE(s.path);
        const std::vector<int> filters = RowFilters(s.path, s.width, s.height);
        ASSERT_EQ(filters.size(), static_cast<size_t>(s.height)) << "image data does not inflate";
        EXPECT_EQ(std::count(filters.begin(), filters.end(), 0), s.height);
    }
}

TEST(GeneratedImages, NoOtherNormalisationOfTheJapaneseNames) {
    // NFD would spell げ as け + U+3099; only the NFC names may exist.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(kDataDir / "graphics"))
        names.push_back(e.path().filename().string());
    for (const std::string& n : names)
        EXPECT_EQ(n.find("\xE3\x82\x99"), std::string::npos) << n;
    EXPECT_NE(std::find(names.begin(), names.end(), kThrowPath.substr(9)), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), kCannonPath.substr(9)), names.end());
}

TEST(GeneratedImages, WallpaperIsOpaque) {
    const Image im = Load("graphics/kabegami.png");
    ASSERT_EQ(im.width, 640);
    EXPECT_EQ(Measure(im, {0, 0, 640, 480}).opaque, 1.0);
}

TEST(GeneratedImages, TilesAreOpaqueExactlyWhereTheyCollide) {
    const Image im = Load("graphics/kagu.png");
    ASSERT_EQ(im.width, 320);
    auto cell = [](int code, Region part) {
        return Region{(code % 5) * 64 + part.x, (code / 5) * 64 + part.y, part.w, part.h};
    };
    struct Case {
        std::vector<int> codes;
        Region solid, empty;
    };
    const Case cases[] = {
        {{1, 2, 3, 4, 7, 8, 9, 13}, {0, 0, 64, 64}, {0, 0, 0, 0}},
        {{5, 6}, {0, 0, 32, 64}, {32, 0, 32, 64}},       // left-half pillars
        {{10, 11, 12}, {0, 0, 64, 32}, {0, 32, 64, 32}}, // top-half shelves
    };
    for (const Case& c : cases)
        for (int code : c.codes) {
            SCOPED_TRACE("tile code " + std::to_string(code));
            EXPECT_EQ(Measure(im, cell(code, c.solid)).opaque, 1.0);
            if (c.empty.w > 0) {
                EXPECT_EQ(Measure(im, cell(code, c.empty)).visible, 0.0);
            }
        }
    // The walk-through gate is drawn, but faintly.
    const Coverage gate = Measure(im, cell(14, {0, 0, 64, 64}));
    EXPECT_GT(gate.visible, 0.5);
    EXPECT_LT(gate.meanAlpha, 0.35);
    // Tiles of different codes look different (the ending shows them side by side).
    for (int a = 1; a < 15; ++a)
        for (int b = a + 1; b < 15; ++b)
            EXPECT_FALSE(SamePixels(im, cell(a, {0, 0, 64, 64}), cell(b, {0, 0, 64, 64})))
                << a << " vs " << b;
}

TEST(GeneratedImages, AnimationFramesChange) {
    struct Anim {
        std::string path;
        int frames, w, h;
    };
    const Anim anims[] = {{"graphics/1gou.png", 3, 64, 64},
                          {"graphics/2gou.png", 4, 64, 64},
                          {"graphics/3gou.png", 4, 64, 64},
                          {"graphics/brisel.png", 4, 64, 64},
                          {"graphics/o-zi.png", 4, 64, 64},
                          {kThrowPath, 4, 64, 64},
                          {"graphics/Explode/Explosion.png", 11, 80, 80},
                          {"graphics/Gameover.png", 8, 64, 100}};
    for (const Anim& a : anims) {
        SCOPED_TRACE(a.path);
        const Image im = Load(a.path);
        ASSERT_GT(im.width, 0);
        const int columns = im.width / a.w;
        for (int i = 1; i < a.frames; ++i)
            EXPECT_FALSE(SamePixels(im, Piece(i - 1, columns, a.w, a.h), Piece(i, columns, a.w, a.h)))
                << "frame " << i;
    }
}

TEST(GeneratedImages, WalkersStandOnTheBottomOfTheirCell) {
    // Units rest with their cell's bottom on the floor: feet in the last rows, never cut off above.
    struct Case {
        std::string path;
        int frames, h;
    };
    const Case cases[] = {
        {"graphics/o-zi.png", 4, 64},        {kThrowPath, 4, 64},          {kCannonPath, 1, 64},
        {"graphics/1gou.png", 3, 64},        {"graphics/2gou.png", 4, 64}, {"graphics/3gou.png", 4, 64},
        {"graphics/red_checker.png", 1, 128}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const Image im = Load(c.path);
        ASSERT_GT(im.width, 0);
        for (int i = 0; i < c.frames; ++i) {
            const Rows ink = InkRows(im, Piece(i, im.width / 64, 64, c.h));
            EXPECT_GE(ink.bottom, c.h - 3) << "frame " << i << " floats above the floor";
            EXPECT_GT(ink.top, 0) << "frame " << i << " is cut off at the top";
        }
    }
}

// The first visible pixel on one edge of a region, or -1: its offset along that edge.
enum class Edge { Top, Left, Right, Bottom };
int FirstInkOnEdge(const Image& im, Region r, Edge e) {
    const bool across = e == Edge::Top || e == Edge::Bottom;
    const int n = across ? r.w : r.h;
    for (int i = 0; i < n; ++i) {
        const int x = across ? r.x + i : (e == Edge::Left ? r.x : r.x + r.w - 1);
        const int y = across ? (e == Edge::Top ? r.y : r.y + r.h - 1) : r.y + i;
        if (im.Alpha(x, y) > 0) return i;
    }
    return -1;
}

TEST(GeneratedImages, SpritesKeepEverythingInsideTheirCell) {
    // Anything on a cell's edge shows as a straight cut where the game draws the piece. Units, items
    // and bombs stand on the bottom edge (the ground line); the explosion floats, so it has four edges.
    struct Case {
        std::string path;
        int pieceWidth, pieceHeight, pieces;
        bool bottomIsGround;
    };
    const Case cases[] = {
        {"graphics/o-zi.png", 64, 64, 4, true},
        {kThrowPath, 64, 64, 4, true},
        {kCannonPath, 64, 64, 1, true},
        {"graphics/1gou.png", 64, 64, 3, true},
        {"graphics/2gou.png", 64, 64, 4, true},
        {"graphics/3gou.png", 64, 64, 4, true},
        {"graphics/red_checker.png", 64, 128, 1, true},
        {"graphics/item.png", 64, 64, 9, true},
        {"graphics/brisel.png", 64, 64, 4, true},
        {"graphics/Gameover.png", 64, 100, 8, true},
        {"graphics/Explode/Explosion.png", 80, 80, 20, false},
    };
    const std::pair<Edge, const char*> edges[] = {
        {Edge::Top, "top"}, {Edge::Left, "left"}, {Edge::Right, "right"}, {Edge::Bottom, "bottom"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const Image im = Load(c.path);
        ASSERT_GT(im.width, 0);
        const int columns = im.width / c.pieceWidth;
        for (int piece = 0; piece < c.pieces; ++piece)
            for (const auto& [edge, name] : edges) {
                if (edge == Edge::Bottom && c.bottomIsGround) continue;
                EXPECT_EQ(FirstInkOnEdge(im, Piece(piece, columns, c.pieceWidth, c.pieceHeight), edge), -1)
                    << "piece " << piece << " is cut at its " << name << " edge";
            }
    }
}

TEST(GeneratedImages, CannonMuzzleIsAtTheRightEdgeWhereShotsAppear) {
    // Shots appear just right of the hero's cell, centred 40 px below its top: the nozzle reaches the
    // last columns short of the edge, and nothing else comes as far right.
    const Image im = Load(kCannonPath);
    ASSERT_EQ(im.width, 64);
    EXPECT_GT(Measure(im, {58, 34, 4, 12}).opaque, 0.2);
    EXPECT_EQ(Measure(im, {58, 0, 6, 30}).visible, 0.0);
    EXPECT_EQ(Measure(im, {58, 50, 6, 14}).visible, 0.0);
}

TEST(GeneratedImages, PanelIconsLeaveTheNumbersReadable) {
    // The status panel writes "%2d / %2d" in white, black-edged type across the middle of the heart,
    // bomb and ketchup icons (rows 22-41 of the piece). White glyphs vanish over bright highlights and
    // labels, so that band holds no near-white patches, only mid and dark tones.
    const Image im = Load("graphics/item.png");
    ASSERT_EQ(im.width, 576);
    for (int piece = 0; piece < 3; ++piece) {
        long bright = 0, shown = 0;
        for (int y = 22; y < 42; ++y)
            for (int x = piece * 64; x < piece * 64 + 64; ++x) {
                if (im.Alpha(x, y) < 128) continue;
                ++shown;
                const double luminance = (0.299 * im.Channel(x, y, 0) + 0.587 * im.Channel(x, y, 1) +
                                          0.114 * im.Channel(x, y, 2)) /
                                         255;
                bright += luminance > 0.7;
            }
        ASSERT_GT(shown, 200) << "piece " << piece << " is missing from the band";
        EXPECT_LT(static_cast<double>(bright) / shown, 0.01)
            << "piece " << piece << ": " << bright << " of " << shown << " pixels are near white";
    }
}

TEST(GeneratedImages, EnemiesHaveGreenAndBlueForTheRedDamageTint) {
    // The game shows damage by scaling green and blue down; an all-red sprite would not change.
    for (const char* path : {"graphics/1gou.png", "graphics/2gou.png", "graphics/3gou.png"}) {
        SCOPED_TRACE(path);
        const Image im = Load(path);
        ASSERT_GT(im.width, 0);
        double gb = 0, n = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                if (im.Alpha(x, y) == 255) {
                    gb += std::max(im.Channel(x, y, 1), im.Channel(x, y, 2)) / 255.0;
                    n += 1;
                }
        ASSERT_GT(n, 0);
        EXPECT_GT(gb / n, 0.35);
    }
}

TEST(GeneratedImages, GyuttoEReddensAsItsFuseBurns) {
    const Image im = Load("graphics/3gou.png");
    ASSERT_EQ(im.width, 256);
    double previous = -1;
    for (int i = 0; i < 4; ++i) {
        double redness = 0, n = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = i * 64; x < i * 64 + 64; ++x)
                if (im.Alpha(x, y) == 255) {
                    redness += (im.Channel(x, y, 0) - im.Channel(x, y, 2)) / 255.0;
                    n += 1;
                }
        ASSERT_GT(n, 0);
        EXPECT_GT(redness / n, previous) << "piece " << i;
        previous = redness / n;
    }
}

TEST(GeneratedImages, ExplosionGrowsThenFades) {
    const Image im = Load("graphics/Explode/Explosion.png");
    ASSERT_EQ(im.width, 800);
    auto frame = [](int n) { return Piece(n, 10, 80, 80); };
    for (int n = 1; n <= 3; ++n)
        EXPECT_GT(Measure(im, frame(n)).visible, Measure(im, frame(n - 1)).visible) << "grows at " << n;
    for (int n = 6; n <= 10; ++n)
        EXPECT_LT(Measure(im, frame(n)).meanAlpha, Measure(im, frame(n - 1)).meanAlpha) << "fades at " << n;
    // Drawn unscaled at its centre for radius 40: nothing outside that circle.
    for (int n = 0; n < 11; ++n) {
        const Region r = frame(n);
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 80; ++x) {
                const double dx = x + 0.5 - 40, dy = y + 0.5 - 40;
                if (dx * dx + dy * dy > 41.0 * 41.0) {
                    ASSERT_EQ(im.Alpha(r.x + x, r.y + y), 0) << "frame " << n << " at " << x << "," << y;
                }
            }
    }
    // The unused cells of the grid stay empty.
    EXPECT_EQ(Measure(im, {80, 80, 720, 80}).visible, 0.0);
}

TEST(GeneratedImages, ExplosionBurnsOutAsSoftSmokeWithoutTheDiscsRim) {
    // The stage freezes on game over with whatever frame is on screen, and a GyuttoE's blast is drawn
    // at 2.25×: once the fireball has burst (frames 5-10) nothing may trace the full disc's outline,
    // and the puffs' edges are soft (only the small embers change alpha sharply between neighbours).
    const Image im = Load("graphics/Explode/Explosion.png");
    ASSERT_EQ(im.width, 800);
    for (int n = 5; n <= 10; ++n) {
        const Region r = Piece(n, 10, 80, 80);
        long rim = 0, rimArea = 0, sharp = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 80; ++x) {
                const int a = im.Alpha(r.x + x, r.y + y);
                const double d = std::hypot(x + 0.5 - 40, y + 0.5 - 40);
                if (d >= 36 && d <= 39.5) {
                    ++rimArea;
                    rim += a > 0;
                }
                if (x + 1 < 80) sharp += std::abs(a - im.Alpha(r.x + x + 1, r.y + y)) > 96;
                if (y + 1 < 80) sharp += std::abs(a - im.Alpha(r.x + x, r.y + y + 1)) > 96;
            }
        EXPECT_LT(static_cast<double>(rim) / rimArea, 0.15) << "frame " << n << " still shows the disc's rim";
        EXPECT_LT(sharp, 60) << "frame " << n << " has hard edges";
    }
}

TEST(GeneratedImages, GameOverGhostRises) {
    const Image im = Load("graphics/Gameover.png");
    ASSERT_EQ(im.width, 512);
    int previousTop = 1000;
    for (int k = 0; k < 8; ++k) {
        const Rows ink = InkRows(im, Piece(k, 8, 64, 100), 40);
        ASSERT_GE(ink.bottom, 0) << "frame " << k;
        EXPECT_LE(ink.top, previousTop) << "frame " << k;
        previousTop = ink.top;
    }
    EXPECT_LT(previousTop, 20);
}

TEST(GeneratedImages, TitleLetteringKeepsTheMenuBandClear) {
    const Image im = Load("graphics/title_font.png");
    ASSERT_EQ(im.height, 480);
    EXPECT_EQ(Measure(im, {0, 210, 640, 270}).visible, 0.0);
    EXPECT_GT(Measure(im, {0, 40, 640, 160}).opaque, 0.08);
}

// Average brightness of the caption's opaque pixels.
double InkLuminance(const Image& im) {
    double sum = 0, n = 0;
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x)
            if (im.Alpha(x, y) == 255) {
                sum += (0.299 * im.Channel(x, y, 0) + 0.587 * im.Channel(x, y, 1) +
                        0.114 * im.Channel(x, y, 2)) /
                       255;
                n += 1;
            }
    return n > 0 ? sum / n : -1;
}

TEST(GeneratedImages, CaptionsReadOnTheirOverlays) {
    // Game over is shown over a darkened stage, game clear over a whitened one.
    const Image over = Load("graphics/gameover_font.png");
    const Image clear = Load("graphics/gameclear_font.png");
    ASSERT_GT(over.width, 0);
    ASSERT_GT(clear.width, 0);
    EXPECT_GT(Measure(over, {0, 0, 640, 480}).opaque, 0.02);
    EXPECT_GT(Measure(clear, {0, 0, 640, 480}).opaque, 0.02);
    EXPECT_GT(InkLuminance(over), 0.5);
    EXPECT_LT(InkLuminance(clear), 0.75);
}

#ifdef EXB_IMAGEGEN
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ImageGenerator, WritesTheSameBytesOnEveryRun) {
    const fs::path dir = fs::temp_directory_path() / "exb_imagegen_rerun";
    fs::remove_all(dir);
    const std::string cmd = std::string("\"") + EXB_IMAGEGEN + "\" \"" + dir.string() + "\"";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    for (const SheetSpec& s : Sheets()) {
        SCOPED_TRACE(s.path);
        const std::string fresh = ReadAll(dir / s.path);
        ASSERT_FALSE(fresh.empty());
        EXPECT_TRUE(fresh == ReadAll(kDataDir / s.path));
    }
    fs::remove_all(dir);
}

TEST(ImageGenerator, FailsWithAMessageWhenItCannotWrite) {
    // A plain file where the output directory should be.
    const fs::path blocker = fs::temp_directory_path() / "exb_imagegen_blocker";
    fs::remove_all(blocker);
    std::ofstream(blocker) << "x";
    const fs::path log = fs::temp_directory_path() / "exb_imagegen_blocker.log";
    const std::string cmd = std::string("\"") + EXB_IMAGEGEN + "\" \"" + (blocker / "game").string() +
                            "\" 2>\"" + log.string() + "\"";
    const int status = std::system(cmd.c_str());
    EXPECT_NE(status, 0);
    const std::string message = ReadAll(log);
    EXPECT_NE(message.find("imagegen:"), std::string::npos) << message;
    EXPECT_NE(message.find("exb_imagegen_blocker"), std::string::npos) << message;
    fs::remove(blocker);
    fs::remove(log);
}
#endif

} // namespace
