// Text drawing with the default font: placement, edge, colour, formatting and width.
#include "platform_test_support.h"

#include <filesystem>
#include <fstream>
#include <set>

namespace {

// Colours are 0xRRGGBB, matching At, which masks off the top byte of each captured pixel.
constexpr unsigned int kRed = 0xFF0000, kWhite = 0xFFFFFF;

class Text : public PlatformTesting::PlatformTest {
protected:
    // The bounding box covers every non-background pixel of any colour. Its start values lie
    // beyond any screen coordinate, so the first counted pixel sets them. An empty region leaves
    // maxX and maxY at -1.
    struct Census {
        int glyph = 0, edge = 0, other = 0;
        int minX = 10000, minY = 10000, maxX = -1, maxY = -1;
    };
    // Counts the pixels of the glyph colour and the edge colour in a region.
    Census Count(int x0, int y0, int x1, int y1, unsigned int glyph, unsigned int edge,
                 unsigned int background = 0) {
        // A pixel equal to the background is skipped before the colour tests, so it counts nowhere
        // and does not widen the box, even if it also equals the edge colour.
        Census census;
        Capture();
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                unsigned int p = At(x, y);
                if (p == background) continue;
                if (p == glyph)
                    ++census.glyph;
                else if (p == edge)
                    ++census.edge;
                else
                    ++census.other;
                census.minX = std::min(census.minX, x);
                census.minY = std::min(census.minY, y);
                census.maxX = std::max(census.maxX, x);
                census.maxY = std::max(census.maxY, y);
            }
        }
        return census;
    }

    // A fresh screenshot is taken on every call, so At always reads what was on screen at the
    // latest Count.
    void Capture() {
        std::string path = dir_.File("census.png");
        EXPECT_TRUE(PlatformAutomation::SaveScreenshot(path));
        pixels_ = PlatformTesting::ReadPng(path, &width_, &height_);
    }
    unsigned int At(int x, int y) const {
        // Pixels are stored row-major, so (x, y) lives at y * width_ + x. Callers keep x and y
        // inside the captured image.
        return pixels_[static_cast<std::size_t>(y) * width_ + x] & 0xFFFFFF;
    }

    std::vector<std::uint32_t> pixels_;
    int width_ = 0, height_ = 0;

    // A fixed size and thickness keep pixel counts comparable between draws within a test.
    void UseFont(int type) {
        ChangeFont("MotoyaLCedar");
        ChangeFontType(type);
        SetFontSize(18);
        SetFontThickness(4);
    }
};

TEST_F(Text, EdgedTextHasGlyphsInsideAnOutlineOfTheEdgeColour) {
    UseFont(DX_FONTTYPE_EDGE);
    EXPECT_EQ(DrawString(100, 100, "HIT", kWhite, kRed), 0);
    // The region starts 20 pixels before the draw point, so any pixel drawn left of or above (100,
    // 100) would appear in minX or minY, which the next checks reject.
    Census census = Count(80, 80, 220, 140, kWhite, kRed);
    EXPECT_GT(census.glyph, 20);
    EXPECT_GT(census.edge, census.glyph / 2) << "the outline surrounds every glyph";
    EXPECT_EQ(census.other, 0) << "edge fonts are drawn without smoothing";
    EXPECT_GE(census.minX, 100);
    EXPECT_GE(census.minY, 100);
    // Outlined: no glyph pixel touches the background.
    for (int y = 80; y < 140; ++y) {
        for (int x = 80; x < 220; ++x) {
            if (At(x, y) != kWhite) continue;
            for (auto [dx, dy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}}) {
                EXPECT_NE(At(x + dx, y + dy), 0u)
                    << "glyph pixel " << x << "," << y << " touches the background";
            }
        }
    }
    // One pixel wide: every edge pixel has a glyph pixel beside it or corner to corner.
    for (int y = 81; y < 139; ++y) {
        for (int x = 81; x < 219; ++x) {
            if (At(x, y) != kRed) continue;
            bool besideGlyph = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    besideGlyph = besideGlyph || At(x + dx, y + dy) == kWhite;
            EXPECT_TRUE(besideGlyph) << "edge pixel " << x << "," << y;
        }
    }
}

TEST_F(Text, NormalTextHasNoEdge) {
    UseFont(DX_FONTTYPE_NORMAL);
    DrawString(100, 100, "HIT", kWhite, kRed);
    Census census = Count(80, 80, 220, 140, kWhite, kRed);
    EXPECT_GT(census.glyph, 20);
    EXPECT_EQ(census.edge, 0);
}

TEST_F(Text, GlyphColourAndBrightnessApply) {
    UseFont(DX_FONTTYPE_EDGE);
    SetDrawBright(255, 0, 255);
    DrawString(10, 10, "W", kWhite, GetColor(0, 255, 0));
    SetDrawBright(255, 255, 255);
    // A brightness of (255, 0, 255) turns the white glyphs into 0xFF00FF and leaves nothing of the
    // green edge. The darkened edge equals the default background 0, so it is skipped entirely.
    // The test therefore checks only that no pixel of another colour is left.
    Census census = Count(0, 0, 60, 60, 0xFF00FF, 0x000000);
    EXPECT_GT(census.glyph, 10);
    EXPECT_EQ(census.other, 0) << "the green edge is darkened to black by the brightness";
}

TEST_F(Text, EmptyTextDrawsNothing) {
    UseFont(DX_FONTTYPE_EDGE);
    EXPECT_EQ(DrawString(10, 10, "", kWhite, kRed), 0);
    Census census = Count(0, 0, 100, 100, kWhite, kRed);
    EXPECT_EQ(census.glyph + census.edge + census.other, 0);
    // A null text is an error (-1), while an empty text succeeds and draws nothing.
    EXPECT_EQ(DrawString(10, 10, nullptr, kWhite, kRed), -1);
}

TEST_F(Text, FormatStringDrawsTheFormattedTextWithABlackEdge) {
    UseFont(DX_FONTTYPE_EDGE);
    PlatformAutomation::SetTraceCapture(true);
    EXPECT_EQ(DrawFormatString(10, 10, kWhite, "SCORE %05d %s", 42, "x"), 0);
    auto lines = PlatformAutomation::TakeTrace();
    ASSERT_EQ(lines.size(), 1u);
    // The trace logs the formatted text, not the format string, and writes kWhite as the decimal
    // 16777215.
    EXPECT_EQ(lines[0], "0 DrawFormatString 10 10 16777215 \"SCORE 00042 x\"");
    // A blue fill makes the black edge differ from the background, which is why 0x0000FF is passed
    // as the background to Count.
    DrawBox(0, 0, 640, 480, 0x0000FF, TRUE);
    DrawFormatString(10, 10, kWhite, "%d", 8);
    Census census = Count(0, 0, 60, 60, kWhite, 0x000000, 0x0000FF);
    EXPECT_GT(census.glyph, 5);
    EXPECT_GT(census.edge, 5);
}

TEST_F(Text, SameTextDrawsTheSamePixelsEveryTime) {
    UseFont(DX_FONTTYPE_EDGE);
    DrawString(10, 10, "ABC", kWhite, kRed);
    Census first = Count(0, 0, 200, 60, kWhite, kRed);
    for (int i = 0; i < 300; ++i)
        DrawFormatString(0, 300, kWhite, "%d", i); // churn the cache
    ClearDrawScreen();
    DrawString(10, 10, "ABC", kWhite, kRed);
    Census again = Count(0, 0, 200, 60, kWhite, kRed);
    EXPECT_EQ(first.glyph, again.glyph);
    EXPECT_EQ(first.edge, again.edge);
}

TEST_F(Text, WidthGrowsWithTheTextAndHonoursTheLength) {
    UseFont(DX_FONTTYPE_EDGE);
    int one = GetDrawStringWidth("M", 1);
    int three = GetDrawStringWidth("MMM", 3);
    EXPECT_GT(one, 0);
    // The tolerance of 2 allows the three-glyph width to differ slightly from three single widths.
    EXPECT_NEAR(three, 3 * one, 2);
    // The length argument limits measuring to the first character, so "MMM" with length 1 measures
    // like "M".
    EXPECT_EQ(GetDrawStringWidth("MMM", 1), one);
    EXPECT_EQ(GetDrawStringWidth("", 0), 0);
    EXPECT_EQ(GetDrawStringWidth(nullptr, 3), -1);
}

TEST_F(Text, JapaneseTextRendersInBothEncodings) {
    UseFont(DX_FONTTYPE_EDGE);
    const char* utf8 = "画面切り替え中";
    DrawString(10, 10, utf8, kWhite, kRed);
    Census fromUtf8 = Count(0, 0, 400, 60, kWhite, kRed);
    EXPECT_GT(fromUtf8.glyph, 50);

    const std::string sjis = PlatformTesting::ToShiftJis(utf8);
    // Reset stops the platform, so headless mode and the Shift-JIS flavour are set before Start
    // runs again, and the font is chosen again afterwards.
    PlatformAutomation::Reset();
    PlatformAutomation::SetHeadless(true);
    PlatformAutomation::SetFlavour({.encoding = PlatformAutomation::TextEncoding::ShiftJis});
    Start();
    UseFont(DX_FONTTYPE_EDGE);
    PlatformAutomation::SetTraceCapture(true);
    DrawString(10, 10, sjis.c_str(), kWhite, kRed);
    Census fromSjis = Count(0, 0, 400, 60, kWhite, kRed);
    EXPECT_EQ(fromSjis.glyph, fromUtf8.glyph);
    EXPECT_EQ(fromSjis.edge, fromUtf8.edge);
    auto lines = PlatformAutomation::TakeTrace();
    ASSERT_EQ(lines.size(), 1u);
    std::string expected = "0 DrawString 10 10 \"";
    // The trace holds the UTF-8 text even though Shift-JIS bytes were drawn, with kWhite and kRed
    // in decimal.
    expected.append(utf8).append("\" 16777215 16711680");
    EXPECT_EQ(lines[0], expected);
}

TEST_F(Text, FontSettingsSurviveAWindowModeChange) {
    UseFont(DX_FONTTYPE_EDGE);
    SetFontSize(30);
    DrawString(10, 10, "H", kWhite, kRed);
    Census before = Count(0, 0, 100, 100, kWhite, kRed);
    ChangeWindowMode(FALSE);
    ChangeWindowMode(TRUE);
    ClearDrawScreen();
    DrawString(10, 10, "H", kWhite, kRed);
    Census after = Count(0, 0, 100, 100, kWhite, kRed);
    // Equal glyph height and pixel count show that size 30 is still in effect after leaving and
    // re-entering window mode.
    EXPECT_EQ(before.maxY - before.minY, after.maxY - after.minY);
    EXPECT_EQ(before.glyph, after.glyph);
}

TEST_F(Text, UnknownFamilyFallsBackToAJapaneseFont) {
    ChangeFont("No Such Family At All");
    ChangeFontType(DX_FONTTYPE_NORMAL);
    SetFontSize(18);
    DrawString(10, 10, "日本", kWhite, 0);
    EXPECT_GT(Count(0, 0, 100, 60, kWhite, 0).glyph, 20);
}

TEST_F(Text, MappedFontFileIsUsedForItsName) {
    // Mapping reports -1 for a missing file and 0 once the file is registered under the new name,
    // which ChangeFont then accepts.
    EXPECT_EQ(EXT_MapFontFileToName("/no/such/font.ttf", "Arial", 3, 0, 1.0, 1.0), -1);
    EXPECT_EQ(EXT_MapFontFileToName("/usr/share/fonts/truetype/motoya-l-cedar/MTLc3m.ttf", "Mapped", 3, 0,
                                    1.0, 1.0),
              0);
    ChangeFont("Mapped");
    SetFontSize(18);
    DrawString(10, 10, "日本", kWhite, 0);
    EXPECT_GT(Count(0, 0, 100, 60, kWhite, 0).glyph, 20);
}

// The font is read whole when chosen: glyphs first needed later still render after the file is gone,
// exactly as they would have from the file.
TEST_F(Text, GlyphsComeFromTheFontAsItWasWhenChosen) {
    const std::string copy = dir_.File("copy.ttf");
    std::filesystem::copy_file("/usr/share/fonts/truetype/motoya-l-cedar/MTLc3m.ttf", copy);
    ASSERT_EQ(EXT_MapFontFileToName(copy.c_str(), "Copied", 3, 0, 1.0, 1.0), 0);
    ChangeFont("Copied");
    ChangeFontType(DX_FONTTYPE_EDGE);
    SetFontSize(18);
    // The text here shares no glyph with the later text. The later glyphs are therefore first
    // rasterised only after the copy has been emptied.
    DrawString(10, 10, "A", kWhite, kRed); // opens the fonts
    std::ofstream(copy, std::ios::trunc).close();
    ClearDrawScreen();
    DrawString(10, 10, "日本語", kWhite, kRed);
    const Census fromMemory = Count(0, 0, 200, 60, kWhite, kRed);

    // The same text from the installed file gives reference counts. Matching maxX shows the glyph
    // advances are the same too.
    UseFont(DX_FONTTYPE_EDGE); // the installed file itself
    ClearDrawScreen();
    DrawString(10, 10, "日本語", kWhite, kRed);
    const Census fromFile = Count(0, 0, 200, 60, kWhite, kRed);
    EXPECT_GT(fromMemory.glyph, 40);
    EXPECT_EQ(fromMemory.glyph, fromFile.glyph);
    EXPECT_EQ(fromMemory.edge, fromFile.edge);
    EXPECT_EQ(fromMemory.maxX, fromFile.maxX);
}

} // namespace
