// Credit labels and image slides: phases, movement, opacity, clipping box and animation.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Deliverable.h"
#include "DxLib.h"
#include "EndingUnits.h"
#include "GameHarness.h"

namespace {

exbtest::HarnessOptions NoResources() {
    exbtest::HarnessOptions options;
    options.loadResources = false;
    return options;
}

// The traced calls of the given operations, without the frame number; DrawString keeps only
// its position, so that the text's quoting does not matter here.
std::vector<std::string> Calls(exbtest::GameHarness& harness, const std::vector<std::string>& operations) {
    // Each trace line starts with its frame number. Dropping the text up to the first space leaves
    // the call; a line without a space is kept whole, because npos+1 wraps to 0.
    std::vector<std::string> calls;
    for (const std::string& line : harness.Trace()) {
        const std::string call = line.substr(line.find(' ') + 1);
        const std::string operation = call.substr(0, call.find(' '));
        bool wanted = false;
        for (const std::string& op : operations) {
            wanted = wanted || op == operation;
        }
        if (!wanted) {
            continue;
        }
        if (operation == "DrawString") {
            // The first find locates the space after the x, the second the space after the y, so
            // "DrawString 163 53 ..." is kept as "DrawString 163 53".
            const auto second = call.find(' ', call.find(' ', operation.size() + 1) + 1);
            calls.push_back(call.substr(0, second));
        } else {
            calls.push_back(call);
        }
    }
    // Clearing the trace makes each call see only what was drawn since the previous one, which
    // lets the test loops compare one frame at a time.
    harness.ClearTrace();
    return calls;
}

const std::vector<std::string> kLabelOps = {"SetDrawArea", "SetDrawBlendMode", "DrawString"};
const std::vector<std::string> kSlideOps = {"SetDrawBlendMode", "DrawGraph"};

class EndingUnitsTest : public ::testing::Test {
protected:
    EndingUnitsTest() : harness(NoResources()) {}
    exbtest::GameHarness harness;
};

// The expected values follow the fade arithmetic at frames 60 and 180: alpha is frame*255/60
// rounded down on the way in (frame 4 gives 1020/60 = 17). On the way out it is 255 minus
// (frame-240)*255/60 (frame 244 gives 255-17 = 238). The offset shrinks as 60-frame and then grows
// as frame-240.
TEST_F(EndingUnitsTest, PhaseArithmeticAtTheStatedFrames) {
    struct Case {
        int frame;
        EndingPhase::Phase phase;
        int alpha;
        int offset;
    };
    const Case cases[] = {
        {0, EndingPhase::In, 0, 60},       {1, EndingPhase::In, 4, 59},     {2, EndingPhase::In, 8, 58},
        {3, EndingPhase::In, 12, 57},      {4, EndingPhase::In, 17, 56},    {5, EndingPhase::In, 21, 55},
        {59, EndingPhase::In, 250, 1},     {60, EndingPhase::In, 255, 0},   {61, EndingPhase::Still, 255, 0},
        {240, EndingPhase::Still, 255, 0}, {241, EndingPhase::Out, 251, 1}, {242, EndingPhase::Out, 247, 2},
        {243, EndingPhase::Out, 243, 3},   {244, EndingPhase::Out, 238, 4}, {298, EndingPhase::Out, 9, 58},
        {299, EndingPhase::Out, 5, 59},    {300, EndingPhase::Out, 0, 60},  {301, EndingPhase::Done, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EndingPhase::Of(c.frame, 60, 180), c.phase) << c.frame;
        EXPECT_EQ(EndingPhase::Alpha(c.frame, 60, 180), c.alpha) << c.frame;
        EXPECT_EQ(EndingPhase::Offset(c.frame, 60, 180, 60), c.offset) << c.frame;
    }
    // The last credits hold 10800 frames: still from 61 to 10860.
    EXPECT_EQ(EndingPhase::Of(60, 60, 10800), EndingPhase::In);
    EXPECT_EQ(EndingPhase::Of(61, 60, 10800), EndingPhase::Still);
    EXPECT_EQ(EndingPhase::Of(10860, 60, 10800), EndingPhase::Still);
    EXPECT_EQ(EndingPhase::Of(10861, 60, 10800), EndingPhase::Out);
}

// Every frame opens with the clipping box and ends by restoring the full 640x480 area, even at
// frame 301 where nothing is drawn. The shadow is drawn first, 3 pixels right and down, then the
// text. The label slides in from the right (x+60 = 160 at frame 0) and leaves to the left (x-59 =
// 41 at frame 299). Only the fading phases wrap the drawing in a blend-mode pair, even at alpha 0.
TEST_F(EndingUnitsTest, LabelDrawsEachPhaseInsideItsBoxAndResetsTheBox) {
    ASSERT_TRUE(harness.Started());
    // The line height differs between the two executables, so only the box's bottom edge depends
    // on kBrisel.
    const int h = kBrisel ? 19 : 32;
    // Constructed directly the width is 100 in both executables: the box spans x-60 .. x+219.
    const std::string box = "SetDrawArea 40 50 319 " + std::to_string(50 + h);
    const std::string full = "SetDrawArea 0 0 640 480";
    struct Case {
        int frame;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        {0,
         {box, "SetDrawBlendMode 1 0", "DrawString 163 53", "DrawString 160 50", "SetDrawBlendMode 0 0",
          full}},
        {60,
         {box, "SetDrawBlendMode 1 255", "DrawString 103 53", "DrawString 100 50", "SetDrawBlendMode 0 0",
          full}},
        {61, {box, "DrawString 103 53", "DrawString 100 50", full}},
        {240, {box, "DrawString 103 53", "DrawString 100 50", full}},
        {241,
         {box, "SetDrawBlendMode 1 251", "DrawString 102 53", "DrawString 99 50", "SetDrawBlendMode 0 0",
          full}},
        {299,
         {box, "SetDrawBlendMode 1 5", "DrawString 44 53", "DrawString 41 50", "SetDrawBlendMode 0 0", full}},
        {301, {box, full}},
    };
    Label label("Staff", 100, 50);
    harness.ClearTrace();
    for (const Case& c : cases) {
        label.frame = c.frame;
        label.Draw();
        EXPECT_EQ(Calls(harness, kLabelOps), c.calls) << "frame " << c.frame;
    }
}

// The last field of the traced DrawString is the edge colour. The prefix matches only the text
// line, not the shadow at 13,13; at frame 30 the label is still 30 pixels to the right, at x 40.
TEST_F(EndingUnitsTest, LabelStillPhaseUsesAPureBlackEdge) {
    ASSERT_TRUE(harness.Started());
    Label label("Edge", 10, 10);
    label.frame = 100;
    harness.ClearTrace();
    label.Draw();
    const std::vector<std::string> lines = harness.TraceLines("DrawString 10 10 ");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(lines[0].rfind(' ') + 1), "0");
    label.frame = 30;
    harness.ClearTrace();
    label.Draw();
    const std::vector<std::string> sliding = harness.TraceLines("DrawString 40 10 ");
    ASSERT_EQ(sliding.size(), 1u);
    EXPECT_NE(sliding[0].substr(sliding[0].rfind(' ') + 1), "0");
}

// The default hold is 180, so a label lives 60+180+60 = 300 updates. With holdFrames 10800 it
// lives 10920, so it is still alive at 10919 and dies on the next update.
TEST_F(EndingUnitsTest, LabelLifetime) {
    Label label("x", 0, 0);
    for (int i = 0; i < 299; ++i) {
        label.Update();
    }
    EXPECT_FALSE(label.IsDead());
    label.Update();
    EXPECT_TRUE(label.IsDead());

    Label holding("x", 0, 0);
    holding.holdFrames = 10800;
    holding.frame = 10919;
    EXPECT_FALSE(holding.IsDead());
    holding.Update();
    EXPECT_TRUE(holding.IsDead());
}

TEST_F(EndingUnitsTest, LabelTextIsCutToItsBufferOnACharacterBoundary) {
    const std::string ascii(300, 'a');
    Label plain(ascii.c_str(), 0, 0);
    // Text longer than the buffer keeps 127 bytes, and the width stays 100 whatever the text.
    EXPECT_EQ(std::string(plain.GetText()), std::string(127, 'a'));
    EXPECT_EQ(plain.width, 100);

    // 64 two-byte characters in Shift-JIS, 50 three-byte ones in UTF-8: neither fits whole.
    std::string wide;
    std::size_t whole;
    if constexpr (kBrisel) {
        for (int i = 0; i < 64; ++i) {
            wide += "\x82\xa0";
        }
        // 64 two-byte characters make 128 bytes: cutting at 127 would split the last one, so 126
        // bytes (63 characters) remain.
        whole = 126;
    } else {
        for (int i = 0; i < 50; ++i) {
            wide += "\xe3\x81\x82";
        }
        // 50 three-byte characters make 150 bytes: 127 = 42*3+1 would split the 43rd, so 126 bytes
        // (42 characters) remain.
        whole = 126;
    }
    Label cut(wide.c_str(), 0, 0);
    EXPECT_EQ(std::string(cut.GetText()), wide.substr(0, whole));
    // One byte in front shifts the characters: then 127 bytes end on a boundary in both.
    const std::string shifted = "a" + wide;
    Label cutShifted(shifted.c_str(), 0, 0);
    EXPECT_EQ(std::string(cutShifted.GetText()), shifted.substr(0, 127));

    // A null text gives an empty string, not a null pointer.
    Label empty(nullptr, 0, 0);
    EXPECT_STREQ(empty.GetText(), "");
}

TEST_F(EndingUnitsTest, SlideAnimationFollowsTheStillPhase) {
    const int four[] = {101, 102, 103, 104};
    const int three[] = {201, 202, 203};
    ImageSlide slideOfFour(four, 4, 0, 0);
    ImageSlide slideOfThree(three, 3, 0, 0);
    std::vector<int> shownFour(300);
    std::vector<int> shownThree(300);
    for (int f = 0; f < 300; ++f) {
        shownFour[f] = slideOfFour.GetCurrentImage();
        shownThree[f] = slideOfThree.GetCurrentImage();
        slideOfFour.Update();
        slideOfThree.Update();
    }
    // The counter only runs in the still phase and stands at frame-60 there. At f=72 it reads 12,
    // and 12/12 = 1 picks 102; at f=108, 48/12 = 4 wraps back to the first image.
    for (int f = 0; f <= 71; ++f) {
        ASSERT_EQ(shownFour[f], 101) << f;
    }
    EXPECT_EQ(shownFour[72], 102);
    EXPECT_EQ(shownFour[83], 102);
    EXPECT_EQ(shownFour[84], 103);
    EXPECT_EQ(shownFour[96], 104);
    EXPECT_EQ(shownFour[108], 101); // cycles back
    // After the still phase the counter stays at 180. 180/12 = 15 gives index 3 of four (104) and
    // index 0 of three (201).
    for (int f = 241; f < 300; ++f) {
        ASSERT_EQ(shownFour[f], 104) << f;
        ASSERT_EQ(shownThree[f], 201) << f;
    }
    EXPECT_EQ(slideOfFour.animationCounter, 180);
    EXPECT_TRUE(slideOfFour.IsDead());
}

// A slide starts 60 pixels below its place and keeps rising while it fades out: y 260 at frame 0,
// 200 while still, 141 at frame 299. At frame 301 it draws nothing, not even a blend mode.
TEST_F(EndingUnitsTest, SlideRisesThroughItsPhases) {
    ASSERT_TRUE(harness.Started());
    ImageSlide slide(77, 320, 200);
    struct Case {
        int frame;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        {0, {"SetDrawBlendMode 1 0", "DrawGraph 320 260 77 1", "SetDrawBlendMode 0 0"}},
        {60, {"SetDrawBlendMode 1 255", "DrawGraph 320 200 77 1", "SetDrawBlendMode 0 0"}},
        {61, {"DrawGraph 320 200 77 1"}},
        {241, {"SetDrawBlendMode 1 251", "DrawGraph 320 199 77 1", "SetDrawBlendMode 0 0"}},
        {299, {"SetDrawBlendMode 1 5", "DrawGraph 320 141 77 1", "SetDrawBlendMode 0 0"}},
        {301, {}},
    };
    harness.ClearTrace();
    for (const Case& c : cases) {
        slide.frame = c.frame;
        slide.Draw();
        EXPECT_EQ(Calls(harness, kSlideOps), c.calls) << "frame " << c.frame;
    }
}

TEST_F(EndingUnitsTest, SlidesAreValuesWithTheirOwnImageLists) {
    // A default slide and one built from a null list each hold a single NoImage entry, so
    // GetCurrentImage has something to return.
    ImageSlide plain;
    EXPECT_EQ(plain.GetImageCount(), 1);
    EXPECT_EQ(plain.GetImage(0), ImageSlide::NoImage);
    ImageSlide empty(nullptr, 0, 5, 6);
    EXPECT_EQ(empty.GetImageCount(), 1);
    EXPECT_EQ(empty.GetCurrentImage(), ImageSlide::NoImage);

    ImageSlide copy;
    {
        const int handles[] = {11, 12, 13};
        auto source = std::make_unique<ImageSlide>(handles, 3, 7, 8);
        source->frame = 90;
        source->animationCounter = 29;
        source->holdFrames = 1080;
        source->active = true;
        // The copy gets its own image list: changing the source's first image afterwards, and
        // destroying the source at the end of the block, leave the copy untouched. Its current
        // image is 13 because counter 29 gives 29/12 = 2.
        copy = *source;
        source->images[0] = 99;
    }
    ASSERT_EQ(copy.GetImageCount(), 3);
    EXPECT_EQ(copy.GetImage(0), 11);
    EXPECT_EQ(copy.GetImage(2), 13);
    EXPECT_EQ(copy.frame, 90);
    EXPECT_EQ(copy.animationCounter, 29);
    EXPECT_EQ(copy.holdFrames, 1080);
    EXPECT_EQ(copy.x, 7);
    EXPECT_EQ(copy.y, 8);
    EXPECT_TRUE(copy.active);
    EXPECT_EQ(copy.GetCurrentImage(), 13);

    ImageSlide& self = copy;
    // Self-assignment must keep the list intact rather than releasing it before copying.
    copy = self;
    EXPECT_EQ(copy.GetImageCount(), 3);
    EXPECT_EQ(copy.GetImage(1), 12);
}

TEST_F(EndingUnitsTest, RemappingImagesSwapsAllAtOnce) {
    // New handles may reuse old numbers of other slots: a one-by-one replacement would chain.
    const int handles[] = {5, 6, 7, -1};
    ImageSlide slide(handles, 4, 0, 0);
    const int before[] = {5, 6, 7};
    const int after[] = {6, 7, 8};
    slide.RemapImages(before, after, 3);
    EXPECT_EQ(slide.GetImage(0), 6);
    EXPECT_EQ(slide.GetImage(1), 7);
    EXPECT_EQ(slide.GetImage(2), 8);
    EXPECT_EQ(slide.GetImage(3), -1);
}

} // namespace
