// The generated credit and tutorial text files keep the line rules of the game's readers.
#include "text_lines.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Directory of the generated map files, built from the EXB_TEST_DATA_DIR macro.
const std::string kMapDir = std::string(EXB_TEST_DATA_DIR) + "/map/";

// Checks the rules every one of these files shares: present, no UTF-8 BOM, CR LF endings, at most
// 255 bytes a line and valid CP932. The checks are non-fatal, so the caller still gets whatever
// lines were split; a missing file yields an empty vector, which the callers' own checks then fail
// on.
std::vector<std::string> ReadCp932Lines(const std::string& name) {
    const auto bytes = textlines::ReadFile(kMapDir + name);
    EXPECT_TRUE(bytes) << name << " is missing";
    if (!bytes) return {};
    // compare only looks at the bytes that exist, so a file shorter than three bytes passes this
    // check.
    EXPECT_NE(bytes->compare(0, 3, "\xEF\xBB\xBF"), 0) << name << " starts with a BOM";
    std::string error;
    auto lines = textlines::SplitCrLf(*bytes, error);
    EXPECT_EQ(error, "") << name;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The limit counts the line without its CR LF, which SplitCrLf has already removed.
        EXPECT_LE(lines[i].size(), 255u) << name << " line " << i + 1;
        EXPECT_TRUE(textlines::DecodeCp932(lines[i])) << name << " line " << i + 1 << " is not CP932";
    }
    return lines;
}

struct Credit {
    int frame, x, y;
    std::string text; // CP932, as the game reads it
};

TEST(StaffCredits, EveryLineParsesAsTheEndingReadsIt) {
    const auto lines = ReadCp932Lines("staff.dat");
    ASSERT_FALSE(lines.empty());
    int count = -1;
    // The first line is the credit count; %d reads its leading integer and ignores anything after
    // it.
    ASSERT_EQ(std::sscanf(lines[0].c_str(), "%d", &count), 1);
    ASSERT_GE(count, 4);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(count) + 1) << "count line and credit lines disagree";
    int previousFrame = 0;
    for (int i = 1; i <= count; ++i) {
        Credit credit{};
        char text[256] = {};
        // %255[^,\n] stops the text at the first comma and fits text[256] with its terminator. For
        // "600,50,100,Music,Sound" it yields "Music", and the check below fails because the line
        // ends in "Sound".
        ASSERT_EQ(
            std::sscanf(lines[i].c_str(), "%d,%d,%d,%255[^,\n]", &credit.frame, &credit.x, &credit.y, text),
            4)
            << "line " << i + 1 << ": " << lines[i];
        credit.text = text;
        // The whole rest of the line must be the text: a comma would cut it short.
        EXPECT_EQ(lines[i].substr(lines[i].size() - credit.text.size()), credit.text) << "line " << i + 1;
        EXPECT_LE(credit.text.size(), 127u) << "line " << i + 1;
        // Equal frames pass; only a frame earlier than the one before fails.
        EXPECT_GE(credit.frame, previousFrame) << "line " << i + 1 << " would never be shown";
        EXPECT_LT(credit.frame, 10800) << "line " << i + 1;
        EXPECT_TRUE(credit.x >= 40 && credit.x <= 70) << "line " << i + 1 << " strays toward the pictures";
        // A credit of 12 double-byte characters estimates 216 px and passes; 22 ASCII characters
        // give 220 px and fail.
        EXPECT_LE(textlines::EstimatedWidth(credit.text), 219) << "line " << i + 1 << " too wide";
        previousFrame = credit.frame;
    }
}

TEST(StaffCredits, NoCreditIsLostToTheFiveLabelSlots) {
    const auto lines = ReadCp932Lines("staff.dat");
    ASSERT_GE(lines.size(), 2u);
    std::vector<int> frames;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        int frame = 0;
        ASSERT_EQ(std::sscanf(lines[i].c_str(), "%d", &frame), 1);
        frames.push_back(frame);
    }
    // A label leaves its slot 300 frames after it started, before that frame's new credits come due;
    // the last three never leave.
    const int n = static_cast<int>(frames.size());
    // For credits at frames 0, 50, 100, 150, 200 and 250, all five earlier ones started less than
    // 300 frames before the sixth, so showing reaches 5 and the check fails.
    for (int i = 0; i < n; ++i) {
        int showing = 0;
        for (int j = 0; j < i; ++j)
            if (j >= n - 3 || frames[j] + 300 > frames[i]) ++showing;
        EXPECT_LT(showing, 5) << "credit " << i + 1 << " comes due with five on screen";
    }
}

TEST(StaffCredits, CreditsTheLibrariesAndTheFont) {
    const auto lines = ReadCp932Lines("staff.dat");
    std::string all;
    for (const auto& line : lines)
        all += line + "\n";
    // Every name is ASCII, so a byte search over the CP932 text finds it; joining the lines with
    // \n keeps a name from matching across two lines.
    for (const char* name : {"SDL2", "SDL_ttf", "libpng", "zlib", "libogg", "libvorbis", "FreeType",
                             "fontconfig", "Motoya L Cedar"})
        EXPECT_NE(all.find(name), std::string::npos) << name << " is not credited";
}

TEST(TutorialTexts, TenLinesWithTheUnshownOnesEmpty) {
    const auto lines = ReadCp932Lines("tutorialdescription.strtbl");
    ASSERT_EQ(lines.size(), 10u) << "the tutorial reads exactly ten lines";
    for (int n = 1; n <= 10; ++n) {
        const auto& text = lines[n - 1];
        // The rest must be non-empty and fit: 27 double-byte characters estimate 486 px and pass,
        // 28 give 504 px and fail.
        if (n == 6 || n == 10) {
            EXPECT_EQ(text, "") << "line " << n << " is never shown";
        } else {
            EXPECT_FALSE(text.empty()) << "line " << n;
            // Drawn from x 90 inside a box that ends at x 589.
            EXPECT_LE(textlines::EstimatedWidth(text), 499) << "line " << n << " overflows the box";
        }
    }
}

} // namespace
