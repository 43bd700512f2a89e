// The ending scene: the staff-credit reader, the credit and slide timelines, the way the slides
// follow a window switch, and the ways back to the title.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Deliverable.h"
#include "DxLib.h"
#include "EndingScene.h"
#include "GameHarness.h"
#include "GameResourse.h"
#include "InputManager.h"
#include "OpeningScene.h"
#include "SceneManager.h"

namespace {

// A recognisable handle put into sound slot 2, so the music's calls can be found in the trace by
// number, for example "PlaySoundMem 777 3 1".
constexpr int kMusicHandle = 777;

// The harness starts over a temp data directory with resource loading off. The constructor then
// fills every image slot and the music slot, so traced draw calls name the slot they came from:
// slot 47 shows up as 1047. dir must stay declared before harness, because Options reads it during
// harness construction.
class EndingSceneTest : public ::testing::Test {
protected:
    EndingSceneTest() : harness(Options(dir)) {
        // Recognisable handles: image slot s holds 1000 + s, the ending music 777.
        GameResourse& resources = GameResourse::Instance();
        for (int s = 0; s < GameResourse::GraphCount; ++s) {
            resources.graph[s] = 1000 + s;
        }
        resources.sound[2].handle = kMusicHandle;
    }

    // Points the harness at the temp directory and turns resource loading off, leaving the handles
    // to the fixture constructor.
    static exbtest::HarnessOptions Options(const exbtest::TempDir& dir) {
        exbtest::HarnessOptions options;
        options.dataDir = dir.Path();
        options.loadResources = false;
        return options;
    }

    // The path is relative to the temp data directory, which is the same path the scenes load.
    void WriteStaff(const std::string& content) { dir.Write("map/staff.dat", content); }

    // A staff file of the given start frames, every credit at (40, 100 + 20 * index).
    void WriteCredits(const std::vector<int>& frames) {
        // Lines end in CRLF like the hand-written cases below; for example {0, 30} gives
        // "2\r\n0,40,100,Credit0\r\n30,40,120,Credit1\r\n".
        std::string content = std::to_string(frames.size()) + "\r\n";
        for (std::size_t i = 0; i < frames.size(); ++i) {
            content += std::to_string(frames[i]) + ",40," + std::to_string(100 + 20 * i) + ",Credit" +
                       std::to_string(i) + "\r\n";
        }
        WriteStaff(content);
    }

    // The credit index each label slot shows, -1 for a free slot.
    static std::vector<int> SlotCredits(const EndingScene& scene) {
        std::vector<int> shown;
        for (int slot = 0; slot < EndingScene::LabelSlotCount; ++slot) {
            int index = -1;
            // A slot's label is matched against each credit's label by pointer, so a slot with no
            // matching credit stays -1.
            for (int i = 0; i < scene.GetCreditCount(); ++i) {
                if (scene.GetActiveLabel(slot) == scene.GetCredit(i).label.get()) {
                    index = i;
                }
            }
            shown.push_back(index);
        }
        return shown;
    }

    // Counts the slide slots whose active flag is set, whatever frame they are at.
    static int ActiveSlides(const EndingScene& scene) {
        int active = 0;
        for (int slot = 0; slot < EndingScene::SlideSlotCount; ++slot) {
            active += scene.GetActiveSlide(slot).active ? 1 : 0;
        }
        return active;
    }

    // A fresh scene reads timer 0 after its first Update and gains one per Update, so reaching
    // timer t from a fresh scene takes t + 1 updates.
    static void UpdateUntil(EndingScene& scene, int timer) {
        while (scene.GetTimer() < timer) {
            scene.Update();
        }
    }

    exbtest::TempDir dir;
    exbtest::GameHarness harness;
};

// The count line says 4, so the fifth entry is never read. Each line is frame,x,y,text. Of four
// credits, indices 1 to 3 are the last three, which hold for 10800 frames; the first holds for
// 180. In kBrisel builds the width is the measured string width; otherwise it is fixed at 100.
TEST_F(EndingSceneTest, ReadsTheStaffFile) {
    WriteStaff("4\r\n0,40,100,Director\r\n30,41,120,Programmer\r\n60,42,140,Music\r\n90,43,160,Thanks\r\n"
               "120,44,180,not read\r\n");
    EndingScene scene(nullptr);
    ASSERT_TRUE(scene.LoadStaffCredit("map/staff.dat"));
    ASSERT_EQ(scene.GetCreditCount(), 4);
    const char* texts[] = {"Director", "Programmer", "Music", "Thanks"};
    for (int i = 0; i < 4; ++i) {
        const LabelTemplate& credit = scene.GetCredit(i);
        EXPECT_EQ(credit.frame, 30 * i);
        EXPECT_EQ(credit.label->x, 40 + i);
        EXPECT_EQ(credit.label->y, 100 + 20 * i);
        EXPECT_STREQ(credit.label->GetText(), texts[i]);
        EXPECT_EQ(credit.label->frame, 0);
        // The last three hold until the scene ends.
        EXPECT_EQ(credit.label->holdFrames, i == 0 ? 180 : 10800) << i;
        if constexpr (kBrisel) {
            EXPECT_EQ(credit.label->width,
                      GetDrawStringWidth(texts[i], static_cast<int>(std::strlen(texts[i]))));
            EXPECT_GT(credit.label->width, 0);
        } else {
            EXPECT_EQ(credit.label->width, 100);
        }
    }
}

// Each case rewrites the file and loads a fresh scene, and LoadStaffCredit returns true every time
// because the file exists, even when no credit results. A count that is not positive gives no
// credits. A count larger than the file yields only the lines present, but the long hold still
// goes by the declared count: with count 5 and four lines, only indices 2 and 3 fall among the
// last three (2 to 4).
TEST_F(EndingSceneTest, StaffFileEdgeCases) {
    struct Credit {
        int frame, x, y;
        std::string text;
        int hold;
    };
    struct Case {
        const char* name;
        std::string content;
        std::vector<Credit> credits;
    };
    // 200 characters, to show the text being cut to 127.
    const std::string longText(200, 'L');
    const std::vector<Case> cases = {
        {"empty file", "", {}},
        {"no number", "credits\r\n0,1,2,A\r\n", {}},
        {"negative count", "-3\r\n0,1,2,A\r\n", {}},
        {"zero count", "0\r\n0,1,2,A\r\n", {}},
        {"text after the count",
         "  2 credits\r\n0,1,2,A\r\n5,6,7,B\r\n",
         {{0, 1, 2, "A", 10800}, {5, 6, 7, "B", 10800}}},
        // The long hold goes to the last three declared entries, present or not.
        {"count beyond the file",
         "2147483647\r\n0,1,2,A\r\n5,6,7,B\r\n",
         {{0, 1, 2, "A", 180}, {5, 6, 7, "B", 180}}},
        {"count one beyond the file",
         "5\r\n0,1,2,A\r\n1,1,2,B\r\n2,1,2,C\r\n3,1,2,D\r\n",
         {{0, 1, 2, "A", 180}, {1, 1, 2, "B", 180}, {2, 1, 2, "C", 10800}, {3, 1, 2, "D", 10800}}},
        {"missing fields keep the last values",
         "4\r\n10,20,30,A\r\n\r\n40,50\r\n60,70,80,\r\n",
         {{10, 20, 30, "A", 180},
          {10, 20, 30, "A", 10800},
          {40, 50, 30, "A", 10800},
          {60, 70, 80, "A", 10800}}},
        {"first line without fields",
         "2\r\nnothing\r\n1,2,3,B\r\n",
         {{0, 0, 0, "", 10800}, {1, 2, 3, "B", 10800}}},
        {"text to the comma, blanks kept",
         "2\r\n 5, 6, 7,Hello,World\r\n8,9,10, Spaced \r\n",
         {{5, 6, 7, "Hello", 10800}, {8, 9, 10, " Spaced ", 10800}}},
        {"long text is cut", "1\r\n0,1,2," + longText + "\r\n", {{0, 1, 2, std::string(127, 'L'), 10800}}},
        {"absurd numbers",
         "1\r\n99999999999,-99999999999,2147483647,N\r\n",
         {{2147483647, -EndingScene::PositionLimit, EndingScene::PositionLimit, "N", 10800}}},
        {"no line ends", "1\n3,4,5,Last", {{3, 4, 5, "Last", 10800}}},
    };
    // Empty or fieldless lines keep the previous entry's values, starting from 0, 0, 0 and "".
    // Text runs to the next comma with spaces kept. Out-of-range numbers clamp: the frame to
    // INT_MAX, and positions to plus or minus PositionLimit.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteStaff(c.content);
        EndingScene scene(nullptr);
        EXPECT_TRUE(scene.LoadStaffCredit("map/staff.dat"));
        ASSERT_EQ(scene.GetCreditCount(), static_cast<int>(c.credits.size()));
        for (std::size_t i = 0; i < c.credits.size(); ++i) {
            const LabelTemplate& credit = scene.GetCredit(static_cast<int>(i));
            EXPECT_EQ(credit.frame, c.credits[i].frame) << i;
            EXPECT_EQ(credit.label->x, c.credits[i].x) << i;
            EXPECT_EQ(credit.label->y, c.credits[i].y) << i;
            EXPECT_EQ(std::string(credit.label->GetText()), c.credits[i].text) << i;
            EXPECT_EQ(credit.label->holdFrames, c.credits[i].hold) << i;
        }
    }
}

// A still credit of forty W characters, wider than 260 pixels, is drawn at (100, 100). The scan
// then finds the rightmost and lowest lit pixel in rows 95 to 149 and columns 250 to 639. kBrisel
// builds cut only below row 118. Otherwise the right edge lands between 300 and 318 and nothing
// lies below row 131.
TEST_F(EndingSceneTest, ClippingBoxDiffersBetweenTheExecutables) {
    ASSERT_TRUE(harness.Started());
    // Far wider than the 219 columns BriselSub's box leaves a still text.
    const std::string text(40, 'W');
    WriteStaff("1\r\n0,100,100," + text + "\r\n");
    EndingScene scene(nullptr);
    ASSERT_TRUE(scene.LoadStaffCredit("map/staff.dat"));
    Label* label = scene.GetCredit(0).label.get();
    const int textWidth = GetDrawStringWidth(text.c_str(), static_cast<int>(text.size()));
    ASSERT_GT(textWidth, 260);

    label->frame = 100; // still
    SetDrawScreen(DX_SCREEN_BACK);
    ClearDrawScreen();
    label->Draw();
    int right = -1;
    int bottom = -1;
    for (int y = 95; y < 150; ++y) {
        for (int x = 250; x < 640; ++x) {
            // The screen was cleared to 0, so any nonzero pixel came from the label.
            if (harness.ReadPixel(x, y) != 0) {
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
        }
    }
    if constexpr (kBrisel) {
        // Sized by the text itself: nothing cut sideways, everything below row y + 18 cut.
        EXPECT_GE(right, 100 + textWidth - 20);
        EXPECT_LE(bottom, 118);
    } else {
        EXPECT_LE(right, 318);
        EXPECT_GE(right, 300);
        EXPECT_LE(bottom, 131);
    }

    // The box is gone after the draw: later drawing reaches every corner.
    DrawBox(0, 0, 640, 480, GetColor(255, 255, 255), 1);
    EXPECT_EQ(harness.ReadPixel(0, 0), 0xFFFFFFu);
    EXPECT_EQ(harness.ReadPixel(639, 479), 0xFFFFFFu);
}

// Without the staff file, loading fails but Initialize still succeeds, starts the music under
// handle 777 and sets up 16 slides. Over 4200 updates, starts are counted as active slots at frame
// 0; they must add up to the 16 slides, with never more than four active at once.
TEST_F(EndingSceneTest, MissingStaffFileStillRunsTheEnding) {
    EndingScene scene(nullptr);
    EXPECT_FALSE(scene.LoadStaffCredit("map/staff.dat"));
    ASSERT_TRUE(scene.Initialize());
    EXPECT_EQ(scene.GetCreditCount(), 0);
    EXPECT_EQ(scene.GetSlideCount(), 16);
    EXPECT_TRUE(harness.TraceContains("PlaySoundMem 777 3 1"));

    int slidesStarted = 0;
    for (int t = 0; t < 4200; ++t) {
        scene.Update();
        for (int slot = 0; slot < EndingScene::SlideSlotCount; ++slot) {
            const ImageSlide& slide = scene.GetActiveSlide(slot);
            slidesStarted += slide.active && slide.frame == 0 ? 1 : 0;
        }
        ASSERT_LE(ActiveSlides(scene), 4) << t;
    }
    EXPECT_EQ(slidesStarted, 16);
}

// With credits {0, 0, 5, 400, 500}, the first update leaves timer 0, so only the two frame-0
// credits take slots 0 and 1. Four slides start with the listed images and positions. The draw
// order is the wallpaper (slot 44), four DrawString calls for the two credits, then the four
// slides.
TEST_F(EndingSceneTest, FirstUpdateStartsFourSlidesAndTheCreditsOfFrameZero) {
    WriteCredits({0, 0, 5, 400, 500});
    EndingScene scene(nullptr);
    scene.Initialize();
    scene.Update();
    EXPECT_EQ(scene.GetTimer(), 0);
    EXPECT_EQ(SlotCredits(scene), (std::vector<int>{0, 1, -1, -1, -1}));

    struct Expected {
        std::vector<int> images;
        int x, y;
    };
    const Expected expected[] = {
        {{1047, 1048, 1049, 1050}, 384, 200}, {{1077}, 320, 264}, {{1077}, 384, 264}, {{1077}, 448, 264}};
    for (int slot = 0; slot < 4; ++slot) {
        const ImageSlide& slide = scene.GetActiveSlide(slot);
        EXPECT_TRUE(slide.active) << slot;
        EXPECT_EQ(slide.frame, 0);
        EXPECT_EQ(slide.x, expected[slot].x);
        EXPECT_EQ(slide.y, expected[slot].y);
        EXPECT_EQ(slide.images, expected[slot].images) << slot;
    }
    EXPECT_FALSE(scene.GetActiveSlide(4).active);

    // Drawn in the frame they start, at their own frame 0: wallpaper, then credits, then slides.
    harness.ClearTrace();
    scene.Draw();
    std::vector<std::string> order;
    // Keeps only the call name: the text between the first and second space, after the frame
    // number.
    for (const std::string& line : harness.Trace()) {
        if (line.find(" DrawGraph ") != std::string::npos || line.find(" DrawString ") != std::string::npos) {
            order.push_back(
                line.substr(line.find(' ') + 1, line.find(' ', line.find(' ') + 1) - line.find(' ') - 1));
        }
    }
    EXPECT_TRUE(harness.TraceContains("DrawGraph 0 0 1044 1"));
    EXPECT_TRUE(harness.TraceContains("DrawGraph 384 260 1047 1"));
    EXPECT_TRUE(harness.TraceContains("DrawString 100 100 "));
    const std::vector<std::string> expectedOrder = {"DrawGraph",  "DrawString", "DrawString",
                                                    "DrawString", "DrawString", "DrawGraph",
                                                    "DrawGraph",  "DrawGraph",  "DrawGraph"};
    EXPECT_EQ(order, expectedOrder);
}

// Fourteen credits share five slots; the five credits of frame 0 fill them all in the first
// update.
TEST_F(EndingSceneTest, AtMostFiveCreditsAndOnlyInOrder) {
    // Seven credits due at once: the sixth and seventh find no slot and are lost for good;
    // the 5 listed after 10 and the negative one never come due.
    WriteCredits({0, 0, 0, 0, 0, 0, 0, 10, 5, -1, 20, 400, 400, 400});
    EndingScene scene(nullptr);
    scene.Initialize();
    scene.Update();
    EXPECT_EQ(SlotCredits(scene), (std::vector<int>{0, 1, 2, 3, 4}));
    // Nothing leaves or enters up to timer 299.
    UpdateUntil(scene, 299);
    EXPECT_EQ(SlotCredits(scene), (std::vector<int>{0, 1, 2, 3, 4}));
    // The labels leave their slots in the update that brings them to frame 300.
    scene.Update();
    EXPECT_EQ(SlotCredits(scene), (std::vector<int>{-1, -1, -1, -1, -1}));

    // Frames 10 and 20 come due while all five slots are still taken, so those credits are lost as
    // well. Only the three of frame 400 are ever seen, and being the last three they keep holding.
    std::vector<bool> seen(static_cast<std::size_t>(scene.GetCreditCount()), false);
    for (int t = scene.GetTimer(); t < 1000; ++t) {
        scene.Update();
        for (int index : SlotCredits(scene)) {
            if (index >= 0) {
                seen[static_cast<std::size_t>(index)] = true;
            }
        }
    }
    // Equal start frames fill the lowest free slots in file order.
    EXPECT_EQ(SlotCredits(scene), (std::vector<int>{11, 12, 13, -1, -1}));
    const std::vector<bool> expectedSeen = {false, false, false, false, false, false, false,
                                            false, false, false, false, true,  true,  true};
    EXPECT_EQ(seen, expectedSeen);
}

// Credit 0 starts at timer 0 and leaves at 300; credits 1 and 2 start at 10 and leave at 310.
// Credits 3 to 5, due at 320, 330 and 340, take the freed slots 0 to 2 in order. Being the last
// three, they are still shown at timer 10799.
TEST_F(EndingSceneTest, LaterCreditsAppearAndTheLastThreeHold) {
    WriteCredits({0, 10, 10, 320, 330, 340});
    EndingScene scene(nullptr);
    scene.Initialize();
    UpdateUntil(scene, 10);
    EXPECT_EQ(SlotCredits(scene), (std::vector<int>{0, 1, 2, -1, -1}));
    UpdateUntil(scene, 340);
    // Credit 0 has gone (frame 300 at timer 300); credits 1 and 2 at timer 310.
    EXPECT_EQ(SlotCredits(scene), (std::vector<int>{3, 4, 5, -1, -1}));
    UpdateUntil(scene, 10799);
    EXPECT_EQ(SlotCredits(scene), (std::vector<int>{3, 4, 5, -1, -1}));
    // A label's frame counts updates since it started: 10799 - 320 = 10479.
    EXPECT_EQ(scene.GetActiveLabel(0)->frame, 10799 - 320);
}

// With only two credits both fall among the last three, so both hold until the end.
TEST_F(EndingSceneTest, TwoCreditsBothHold) {
    WriteCredits({0, 100});
    EndingScene scene(nullptr);
    scene.Initialize();
    UpdateUntil(scene, 10799);
    EXPECT_EQ(SlotCredits(scene), (std::vector<int>{0, 1, -1, -1, -1}));
}

// Slide entry 15 comes due at timer 2880 and is picked out among the slots by its single image
// 1055. It is active for its frames 0 to 1199 and leaves in the update that brings the timer to
// 4080, which is 2880 + 1200.
TEST_F(EndingSceneTest, TheLastSlideRunsFrom2880To4080) {
    EndingScene scene(nullptr);
    scene.Initialize();
    const ImageTemplate& last = scene.GetSlideEntry(15);
    EXPECT_EQ(last.time, 2880);
    EXPECT_EQ(last.slide.holdFrames, 1080);
    EXPECT_FALSE(last.slide.active);

    auto slotOfLast = [&scene]() {
        for (int slot = 0; slot < EndingScene::SlideSlotCount; ++slot) {
            const ImageSlide& slide = scene.GetActiveSlide(slot);
            if (slide.active && slide.images == std::vector<int>{1055}) {
                return slot;
            }
        }
        return -1;
    };
    UpdateUntil(scene, 2879);
    EXPECT_EQ(slotOfLast(), -1);
    scene.Update();
    ASSERT_NE(slotOfLast(), -1);
    EXPECT_EQ(scene.GetActiveSlide(slotOfLast()).frame, 0);
    UpdateUntil(scene, 4079);
    ASSERT_NE(slotOfLast(), -1);
    EXPECT_EQ(scene.GetActiveSlide(slotOfLast()).frame, 1199);
    scene.Update();
    EXPECT_EQ(slotOfLast(), -1);
    EXPECT_EQ(ActiveSlides(scene), 0);
}

// After 100 updates every image slot is remapped to 1001 + s, the way a reload would. The next
// draw must look the images up by slot, not by the handles captured at start. The wallpaper
// becomes 1045, the hero's walk at step 3 becomes 1051, and slot 77 becomes 1078.
TEST_F(EndingSceneTest, SlidesFollowTheImagesAcrossAWindowSwitch) {
    EndingScene scene(nullptr);
    scene.Initialize();
    UpdateUntil(scene, 100);
    // The images come back under new handles, some of them numbers that other slots had.
    GameResourse& resources = GameResourse::Instance();
    for (int s = 0; s < GameResourse::GraphCount; ++s) {
        resources.graph[s] = 1001 + s;
    }
    harness.ClearTrace();
    scene.Draw();
    EXPECT_TRUE(harness.TraceContains("DrawGraph 0 0 1045 1"));
    // The hero's walk (slots 47-50) at animation step 3, the tile of slot 77 three times.
    EXPECT_TRUE(harness.TraceContains("DrawGraph 384 200 1051 1"));
    EXPECT_EQ(harness.TraceCount(" 1078 1"), 3);
    // 1077 now belongs to slot 76, which no active slide uses, so any 1077 drawn would be a stale
    // handle.
    EXPECT_EQ(harness.TraceCount(" 1077 1"), 0);
    // Slides still to come carry the new handles too.
    UpdateUntil(scene, 360);
    // The slide in slot 0 at timer 360 uses image slots 0 to 2, now 1001 to 1003.
    EXPECT_EQ(scene.GetActiveSlide(0).images, (std::vector<int>{1001, 1002, 1003}));
}

// One credit at frame 0, and a scene wired to a real manager through OnSceneChange. Frame updates
// the input manager before the scene, so a key the harness presses is seen in that same update.
class EndingExitTest : public EndingSceneTest {
protected:
    EndingExitTest() {
        WriteCredits({0});
        scene = std::make_unique<EndingScene>(manager.get());
        scene->AddHandler(&SceneManager::OnSceneChange);
        scene->Initialize();
        harness.ClearTrace();
    }

    void Frame() {
        InputManager::Instance().Update();
        scene->Update();
    }

    // Declared before scene, so it is destroyed after the scene that holds its pointer.
    std::unique_ptr<SceneManager> manager = std::make_unique<SceneManager>();
    std::unique_ptr<EndingScene> scene;
};

// 10800 frames bring the timer to 10799 with nothing requested and the music still playing. The
// 10801st frame asks for the opening and stops handle 777.
TEST_F(EndingExitTest, LeavesAfter10800Frames) {
    for (int t = 0; t < 10800; ++t) {
        Frame();
    }
    EXPECT_EQ(scene->GetTimer(), 10799);
    EXPECT_EQ(manager->GetRequestedScene(), SceneType_None);
    EXPECT_FALSE(harness.TraceContains("StopSoundMem 777"));
    Frame();
    EXPECT_EQ(manager->GetRequestedScene(), SceneType_Opening);
    EXPECT_TRUE(harness.TraceContains("StopSoundMem 777"));
}

// The first Frame starts the scene. Z in the second asks for the opening and stops the music
// exactly once.
TEST_F(EndingExitTest, ZStopsTheMusicAtOnce) {
    Frame();
    harness.Press(KEY_INPUT_Z);
    Frame();
    EXPECT_EQ(manager->GetRequestedScene(), SceneType_Opening);
    EXPECT_EQ(harness.TraceCount("StopSoundMem 777"), 1);
    // The rest of the update still runs.
    EXPECT_EQ(scene->GetActiveLabel(0)->frame, 1);
}

// E, S and C held together ask for the opening without stopping the music; the fade is then driven
// by calling FadeOut directly. The traced volume falls by 10 per call, from 244 after the first
// call to 10 after the 24th. The 25th call stops the sound, and the 26th traces no sound call at
// all, which leaves 25 entries.
TEST_F(EndingExitTest, ResetChordFadesTheMusicOut) {
    Frame();
    harness.Press(KEY_INPUT_E);
    harness.Press(KEY_INPUT_S);
    harness.Press(KEY_INPUT_C);
    Frame();
    EXPECT_EQ(manager->GetRequestedScene(), SceneType_Opening);
    EXPECT_FALSE(harness.TraceContains("StopSoundMem 777"));

    std::vector<std::string> volumes;
    for (int i = 1; i <= 26; ++i) {
        scene->FadeOut(0);
        for (const std::string& line : harness.TraceLines("SoundMem")) {
            volumes.push_back(std::to_string(i) + ": " + line.substr(line.find(' ') + 1));
        }
        harness.ClearTrace();
    }
    ASSERT_EQ(volumes.size(), 25u);
    EXPECT_EQ(volumes[0], "1: ChangeVolumeSoundMem 244 777");
    EXPECT_EQ(volumes[1], "2: ChangeVolumeSoundMem 234 777");
    EXPECT_EQ(volumes[2], "3: ChangeVolumeSoundMem 224 777");
    EXPECT_EQ(volumes[23], "24: ChangeVolumeSoundMem 10 777");
    EXPECT_EQ(volumes[24], "25: StopSoundMem 777");
}

// From the title, two frames pass, then Ctrl+S asks for the ending. The loops are capped at 200
// and 400 frames, so a scene that never arrives fails the assert instead of hanging. The timer
// reads -1 until the transition state returns to 0, and ten frames later it reads 9. A Z tap then
// leads back to the opening within 100 frames.
TEST(EndingFromTheTitle, HiddenChordReachesTheEndingAndZReturns) {
    exbtest::TempDir dir;
    dir.Write("map/staff.dat", "1\r\n0,40,100,Thanks\r\n");
    exbtest::HarnessOptions options;
    options.dataDir = dir.Path();
    options.loadResources = false;
    exbtest::GameHarness harness(options);
    SceneManager manager;
    harness.RunFrames(manager, 2);
    harness.Press(KEY_INPUT_LCONTROL);
    harness.Tap(manager, KEY_INPUT_S);
    harness.Release(KEY_INPUT_LCONTROL);
    EXPECT_EQ(manager.GetRequestedScene(), SceneType_Ending);

    int frames = 0;
    while (dynamic_cast<EndingScene*>(manager.GetCurrentScene()) == nullptr && frames < 200) {
        harness.RunFrame(manager);
        frames += 1;
    }
    auto* ending = dynamic_cast<EndingScene*>(manager.GetCurrentScene());
    ASSERT_NE(ending, nullptr);
    EXPECT_EQ(ending->GetCreditCount(), 1);
    // The timer first counts once the opening transition has finished.
    while (manager.GetTransitionState() != 0 && frames < 400) {
        EXPECT_EQ(ending->GetTimer(), -1);
        harness.RunFrame(manager);
        frames += 1;
    }
    harness.RunFrames(manager, 10);
    EXPECT_EQ(ending->GetTimer(), 9);

    harness.Tap(manager, KEY_INPUT_Z);
    harness.RunFrames(manager, 100);
    EXPECT_NE(dynamic_cast<OpeningScene*>(manager.GetCurrentScene()), nullptr);
}

} // namespace

namespace {

// Runs with loaded resources and enters the ending directly, waiting for both the scene and the
// end of the transition, capped at 400 frames. Another 100 frames get four slides running. After
// an F4 tap and three frames, the switch state is back to 0. The slides must then hold the current
// handles of slots 47 to 50 and 77, and the next frame draws slide 0's current image at (384,
// 200).
TEST(EndingWindowSwitch, SlidesShowTheImagesReloadedAfterTheSwitch) {
    exbtest::GameHarness harness;
    ASSERT_TRUE(harness.Started());
    SceneManager manager;
    manager.OnSceneChange(SceneType_Ending);
    int frames = 0;
    while ((dynamic_cast<EndingScene*>(manager.GetCurrentScene()) == nullptr ||
            manager.GetTransitionState() != 0) &&
           frames < 400) {
        harness.RunFrame(manager);
        frames += 1;
    }
    auto* ending = dynamic_cast<EndingScene*>(manager.GetCurrentScene());
    ASSERT_NE(ending, nullptr);
    harness.RunFrames(manager, 100);
    const GameResourse& resources = GameResourse::Instance();
    // Only used in the failure message, to compare against the handle the slide ends up with.
    const int heroBefore = resources.graph[47];

    harness.Tap(manager, KEY_INPUT_F4);
    harness.RunFrames(manager, 3);
    EXPECT_EQ(manager.GetWindowSwitchState(), 0);
    const std::vector<int> hero = {resources.graph[47], resources.graph[48], resources.graph[49],
                                   resources.graph[50]};
    EXPECT_EQ(ending->GetActiveSlide(0).images, hero) << "hero handle before the switch: " << heroBefore;
    for (int slot = 1; slot < 4; ++slot) {
        EXPECT_EQ(ending->GetActiveSlide(slot).images, std::vector<int>{resources.graph[77]}) << slot;
    }
    harness.ClearTrace();
    harness.RunFrame(manager);
    EXPECT_TRUE(harness.TraceContains("DrawGraph 384 200 " +
                                      std::to_string(ending->GetActiveSlide(0).GetCurrentImage())));
    EXPECT_NE(ending->GetActiveSlide(0).GetCurrentImage(), -1);
}

} // namespace
