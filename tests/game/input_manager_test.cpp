// Keyboard and pad folding, held counters, the queries, the reset chord and recorded-input playback.
#include <gtest/gtest.h>

#include <string>

#include "DxLib.h"
#include "GameHarness.h"
#include "InputManager.h"

namespace {

class InputManagerTest : public ::testing::Test {
protected:
    InputManagerTest() : harness(Options(dir)) {}

    static exbtest::HarnessOptions Options(const exbtest::TempDir& dir) {
        exbtest::HarnessOptions options;
        options.dataDir = dir.Path();
        options.loadResources = false;
        return options;
    }

    // One input poll, as the scene manager makes it outside transitions.
    void Poll(int times = 1) {
        for (int i = 0; i < times; ++i) {
            input.Update();
        }
    }

    // Loads a recorded-input file written into the fixture directory and starts it.
    void StartPlayback(const std::string& content) {
        dir.Write("rec.dat", content);
        ASSERT_TRUE(input.LoadEmulateFile("rec.dat"));
        input.StartEmulate();
    }

    exbtest::TempDir dir;
    exbtest::GameHarness harness;
    InputManager& input = InputManager::Instance();
};

TEST_F(InputManagerTest, HeldCountersAndFreshPresses) {
    ASSERT_TRUE(harness.Started());
    Poll();
    EXPECT_FALSE(input.KeyPressed(KEY_INPUT_X));

    harness.Press(KEY_INPUT_X);
    Poll();
    EXPECT_TRUE(input.KeyPressed(KEY_INPUT_X));
    EXPECT_TRUE(input.KeyPressedOnce(KEY_INPUT_X));
    EXPECT_TRUE(input.KeyPressedOnce_Actual(KEY_INPUT_X));
    // Queries change nothing: asking again gives the same answer.
    EXPECT_TRUE(input.KeyPressedOnce(KEY_INPUT_X));

    Poll(5);
    EXPECT_TRUE(input.KeyPressed(KEY_INPUT_X));
    EXPECT_FALSE(input.KeyPressedOnce(KEY_INPUT_X));

    harness.Release(KEY_INPUT_X);
    Poll();
    EXPECT_FALSE(input.KeyPressed(KEY_INPUT_X));
    harness.Press(KEY_INPUT_X);
    Poll();
    EXPECT_TRUE(input.KeyPressedOnce(KEY_INPUT_X));
}

TEST_F(InputManagerTest, KeysOutsideTheTableAreNeverHeld) {
    harness.Press(KEY_INPUT_Z);
    Poll();
    for (int key : {-1, 256, 100000, -100000}) {
        EXPECT_FALSE(input.KeyPressed(key)) << key;
        EXPECT_FALSE(input.KeyPressedOnce(key)) << key;
        EXPECT_FALSE(input.KeyPressedOnce_Actual(key)) << key;
    }
}

TEST_F(InputManagerTest, PadBitsActAsTheirKeys) {
    struct Case {
        int bit;
        int key;
    };
    const Case cases[] = {
        {PAD_INPUT_1, KEY_INPUT_Z},         {PAD_INPUT_2, KEY_INPUT_X},
        {PAD_INPUT_9, KEY_INPUT_ESCAPE},    {PAD_INPUT_UP, KEY_INPUT_UP},
        {PAD_INPUT_DOWN, KEY_INPUT_DOWN},   {PAD_INPUT_LEFT, KEY_INPUT_LEFT},
        {PAD_INPUT_RIGHT, KEY_INPUT_RIGHT},
    };
    for (const Case& c : cases) {
        harness.SetPad(c.bit);
        Poll();
        EXPECT_TRUE(input.KeyPressedOnce(c.key)) << c.key;
        EXPECT_TRUE(input.KeyPressed(c.key)) << c.key;
        harness.SetPad(0);
        Poll();
        EXPECT_FALSE(input.KeyPressed(c.key)) << c.key;
    }
    // Buttons without a key (the third) hold nothing.
    harness.SetPad(PAD_INPUT_3);
    Poll();
    for (int key = 0; key < InputManager::KeyCount; ++key) {
        EXPECT_FALSE(input.KeyPressed(key)) << key;
    }
}

TEST_F(InputManagerTest, KeyboardAndPadTogetherCountOnce) {
    harness.Press(KEY_INPUT_Z);
    harness.SetPad(PAD_INPUT_1);
    Poll();
    EXPECT_TRUE(input.KeyPressedOnce(KEY_INPUT_Z));
    Poll();
    EXPECT_FALSE(input.KeyPressedOnce(KEY_INPUT_Z));
    // Letting go of one of the two keeps the hold going.
    harness.Release(KEY_INPUT_Z);
    Poll();
    EXPECT_TRUE(input.KeyPressed(KEY_INPUT_Z));
    EXPECT_FALSE(input.KeyPressedOnce(KEY_INPUT_Z));
}

TEST_F(InputManagerTest, ResetChord) {
    struct Case {
        const char* name;
        std::initializer_list<int> keys;
        int pad;
        bool reset;
    };
    const Case cases[] = {
        {"E S C", {KEY_INPUT_E, KEY_INPUT_S, KEY_INPUT_C}, 0, true},
        {"E S", {KEY_INPUT_E, KEY_INPUT_S}, 0, false},
        {"S C", {KEY_INPUT_S, KEY_INPUT_C}, 0, false},
        {"pad 0xF41", {}, 0xF41, true},
        {"pad all", {}, 0x3FFF, true},
        {"pad 0xF40", {}, 0xF40, false},
        {"pad 0x741", {}, 0x741, false},
    };
    for (const Case& c : cases) {
        harness.ReleaseAll();
        Poll();
        for (int key : c.keys) {
            harness.Press(key);
        }
        harness.SetPad(c.pad);
        Poll();
        EXPECT_EQ(input.GetResetRequestStatus(), c.reset) << c.name;
    }
}

TEST_F(InputManagerTest, PlaybackReplacesRealKeysForReplayAwareQueries) {
    StartPlayback("4\r\n0,205,1,\r\n2,205,0,\r\n2,45,1,\r\n9,45,0,\r\n");
    harness.Press(KEY_INPUT_LEFT);
    harness.Press(KEY_INPUT_F4);

    Poll(); // replay frame 0
    EXPECT_TRUE(input.IsEmulating());
    EXPECT_TRUE(input.KeyPressedOnce(KEY_INPUT_RIGHT));
    EXPECT_FALSE(input.KeyPressed(KEY_INPUT_LEFT));
    // The real keys still reach the real-only queries.
    EXPECT_TRUE(input.KeyPressedOnce_Actual(KEY_INPUT_F4));
    EXPECT_FALSE(input.KeyPressedOnce_Actual(KEY_INPUT_RIGHT));

    Poll(); // frame 1
    EXPECT_TRUE(input.KeyPressed(KEY_INPUT_RIGHT));
    EXPECT_FALSE(input.KeyPressedOnce(KEY_INPUT_RIGHT));

    Poll(); // frame 2: both events of the frame apply
    EXPECT_FALSE(input.KeyPressed(KEY_INPUT_RIGHT));
    EXPECT_TRUE(input.KeyPressedOnce(KEY_INPUT_X));

    Poll(6); // frames 3 to 8
    EXPECT_TRUE(input.IsEmulating());
    EXPECT_TRUE(input.KeyPressed(KEY_INPUT_X));

    // Frame 9 applies the last event and ends the playback: the real keys answer at once.
    Poll();
    EXPECT_FALSE(input.IsEmulating());
    EXPECT_FALSE(input.KeyPressed(KEY_INPUT_X));
    EXPECT_TRUE(input.KeyPressed(KEY_INPUT_LEFT));
}

TEST_F(InputManagerTest, SameFrameEventsApplyInFileOrder) {
    StartPlayback("5\n0,44,1,\n0,44,0,\n0,45,0,\n0,45,1\n5,0,0,\n");
    Poll();
    EXPECT_TRUE(input.IsEmulating());
    EXPECT_FALSE(input.KeyPressed(KEY_INPUT_Z));
    EXPECT_TRUE(input.KeyPressed(KEY_INPUT_X));
}

TEST_F(InputManagerTest, OutOfOrderEventIsNeverApplied) {
    // The event of frame 1 comes after one of frame 3: it is passed over.
    StartPlayback("4\n0,200,0,\n3,45,1,\n1,44,1,\n20,45,0,\n");
    for (int frame = 0; frame < 10; ++frame) {
        Poll();
        EXPECT_FALSE(input.KeyPressed(KEY_INPUT_Z)) << frame;
    }
    EXPECT_TRUE(input.KeyPressed(KEY_INPUT_X));
}

TEST_F(InputManagerTest, StateUsesItsLowByte) {
    StartPlayback("3\n0,44,256,\n0,45,257,\n4,44,0,\n");
    Poll();
    EXPECT_FALSE(input.KeyPressed(KEY_INPUT_Z));
    EXPECT_TRUE(input.KeyPressed(KEY_INPUT_X));
}

TEST_F(InputManagerTest, ShortLinesKeepThePreviousFields) {
    // Line 3 gives only the frame: key 44 and state 1 are repeated. Line 4 gives frame and key.
    StartPlayback("4\n0,45,1,\n2\n3,45\n30,1,0,\n");
    Poll();
    EXPECT_TRUE(input.KeyPressedOnce(KEY_INPUT_X));
    Poll();
    Poll(); // frame 2: 45 held again, no change
    EXPECT_TRUE(input.KeyPressed(KEY_INPUT_X));
    EXPECT_FALSE(input.KeyPressedOnce(KEY_INPUT_X));
    Poll(); // frame 3: 45 state 1 again
    EXPECT_TRUE(input.KeyPressed(KEY_INPUT_X));
    EXPECT_TRUE(input.IsEmulating());
}

TEST_F(InputManagerTest, CountBeyondTheLinesEndsAtTheLastLine) {
    for (const char* count : {"5", "2000000000"}) {
        StartPlayback(std::string(count) + "\n0,203,1,\n3,203,0,\n");
        Poll(3);
        EXPECT_TRUE(input.IsEmulating()) << count;
        EXPECT_TRUE(input.KeyPressed(KEY_INPUT_LEFT)) << count;
        Poll();
        EXPECT_FALSE(input.IsEmulating()) << count;
    }
}

TEST_F(InputManagerTest, CountBeyondASingleLineStillWaitsForItsFrame) {
    // The missing events repeat the one line read, so the playback runs until that line's frame;
    // a count of 1 would end it in the first update.
    StartPlayback("3\n10,44,1,\n");
    Poll(10); // frames 0 to 9
    EXPECT_TRUE(input.IsEmulating());
    EXPECT_FALSE(input.KeyPressed(KEY_INPUT_Z));
    Poll(); // frame 10 applies the event and its copies
    EXPECT_FALSE(input.IsEmulating());

    // A line whose frame never comes keeps the playback going until EndEmulate.
    StartPlayback("2\n-1,44,1,\n");
    Poll(30);
    EXPECT_TRUE(input.IsEmulating());
    input.EndEmulate();
}

TEST_F(InputManagerTest, LinesAfterTheCountAreNotRead) {
    StartPlayback("2\n0,203,1,\n50,203,0,\n1,203,0,\n");
    Poll(2);
    EXPECT_TRUE(input.KeyPressed(KEY_INPUT_LEFT));
}

TEST_F(InputManagerTest, PlaybacksWithoutEventsHoldNothingUntilEnded) {
    struct Case {
        const char* name;
        const char* content; // nullptr: no file
    };
    const Case cases[] = {
        {"missing file", nullptr},      {"count 0", "0\n0,44,1,\n"}, {"negative count", "-3\n0,44,1,\n"},
        {"no count", "abc\n0,44,1,\n"}, {"empty file", ""},
    };
    for (const Case& c : cases) {
        if (c.content == nullptr) {
            EXPECT_FALSE(input.LoadEmulateFile("no/such/file.dat")) << c.name;
            input.StartEmulate();
        } else {
            StartPlayback(c.content);
        }
        harness.Press(KEY_INPUT_Z);
        Poll(20);
        EXPECT_TRUE(input.IsEmulating()) << c.name;
        EXPECT_FALSE(input.KeyPressed(KEY_INPUT_Z)) << c.name;
        input.EndEmulate();
        EXPECT_TRUE(input.KeyPressed(KEY_INPUT_Z)) << c.name;
        harness.Release(KEY_INPUT_Z);
        Poll();
    }
}

TEST_F(InputManagerTest, CountWithoutEventLinesEndsAtOnce) {
    // One event of the starting values stands for the missing lines: frame 0, key 0, released.
    StartPlayback("3\n");
    Poll();
    EXPECT_FALSE(input.IsEmulating());
}

TEST_F(InputManagerTest, OneEventEndsInTheFirstUpdate) {
    StartPlayback("1\n10,44,1,\n");
    Poll();
    EXPECT_FALSE(input.IsEmulating());
}

TEST_F(InputManagerTest, KeyCodesOutsideTheTableAreSkippedSafely) {
    StartPlayback("4\n0,-5,1,\n0,300,1,\n0,44,1,\n3,999999,0,\n");
    Poll();
    EXPECT_TRUE(input.KeyPressed(KEY_INPUT_Z));
    Poll(3);
    EXPECT_FALSE(input.IsEmulating());
}

TEST_F(InputManagerTest, ReplayedCounterContinuesIntoTheNextPlayback) {
    const std::string recording = "2\n0,44,1,\n5,44,0,\n";
    StartPlayback(recording);
    Poll(3);
    EXPECT_TRUE(input.KeyPressed(KEY_INPUT_Z));
    input.EndEmulate();

    // Z held when the first playback stopped and pressed in frame 0 of the next: no fresh press.
    input.StartEmulate();
    Poll();
    EXPECT_TRUE(input.KeyPressed(KEY_INPUT_Z));
    EXPECT_FALSE(input.KeyPressedOnce(KEY_INPUT_Z));
}

TEST_F(InputManagerTest, LongLineContinuesAsTheNextEvent) {
    // A line longer than 255 characters is read in two parts; the second part is an event of its own.
    std::string longLine = "0,45,1," + std::string(248, ' ') + "1,44,1,";
    StartPlayback("3\n" + longLine + "\n9,45,0,\n");
    Poll();
    EXPECT_TRUE(input.KeyPressed(KEY_INPUT_X));
    Poll();
    EXPECT_TRUE(input.KeyPressed(KEY_INPUT_Z));
}

} // namespace
