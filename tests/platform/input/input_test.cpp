// Keyboard codes, pad folding and injected or scripted input.
#include "platform_test_support.h"

#include "files/Files.h"
#include "input/Input.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

using Platform::Input::DirectInputCode;
using Platform::Input::FoldPad;
using Platform::Input::PadReading;

// Each case pairs an SDL scancode with the KEY_INPUT_ code DirectInputCode must return for it; the
// scancode's SDL name is streamed into a failure so the message names the key that went wrong.
TEST(KeyCodes, GameKeysMapToTheirDirectInputCodes) {
    struct Case {
        SDL_Scancode scancode;
        int code;
    };
    for (const Case& c : {Case{SDL_SCANCODE_ESCAPE, KEY_INPUT_ESCAPE},
                          Case{SDL_SCANCODE_Z, KEY_INPUT_Z},
                          Case{SDL_SCANCODE_X, KEY_INPUT_X},
                          Case{SDL_SCANCODE_E, KEY_INPUT_E},
                          Case{SDL_SCANCODE_S, KEY_INPUT_S},
                          Case{SDL_SCANCODE_C, KEY_INPUT_C},
                          Case{SDL_SCANCODE_H, KEY_INPUT_H},
                          Case{SDL_SCANCODE_F, KEY_INPUT_F},
                          Case{SDL_SCANCODE_LCTRL, KEY_INPUT_LCONTROL},
                          Case{SDL_SCANCODE_RCTRL, KEY_INPUT_RCONTROL},
                          Case{SDL_SCANCODE_F4, KEY_INPUT_F4},
                          Case{SDL_SCANCODE_F11, KEY_INPUT_F11},
                          Case{SDL_SCANCODE_UP, KEY_INPUT_UP},
                          Case{SDL_SCANCODE_DOWN, KEY_INPUT_DOWN},
                          Case{SDL_SCANCODE_LEFT, KEY_INPUT_LEFT},
                          Case{SDL_SCANCODE_RIGHT, KEY_INPUT_RIGHT},
                          Case{SDL_SCANCODE_RETURN, KEY_INPUT_RETURN},
                          Case{SDL_SCANCODE_SPACE, KEY_INPUT_SPACE},
                          Case{SDL_SCANCODE_1, KEY_INPUT_1},
                          Case{SDL_SCANCODE_0, KEY_INPUT_0},
                          Case{SDL_SCANCODE_RALT, KEY_INPUT_RALT},
                          Case{SDL_SCANCODE_RSHIFT, KEY_INPUT_RSHIFT}}) {
        EXPECT_EQ(DirectInputCode(c.scancode), c.code) << SDL_GetScancodeName(c.scancode);
    }
}

// Walks every scancode SDL defines. Each result must lie in [0, 256), and a nonzero code may come
// from only one scancode; 0 means unmapped and may repeat freely. The two calls after the loop
// check that -1 and SDL_NUM_SCANCODES, one on each side of the valid range, also give 0.
TEST(KeyCodes, NoTwoKeysShareACode) {
    // Counts how many scancodes produced each code. The post-increment compares the count from
    // before this scancode, so the second scancode that shares a code is the one reported.
    std::vector<int> seen(256, 0);
    for (int s = 0; s < SDL_NUM_SCANCODES; ++s) {
        int code = DirectInputCode(s);
        // The range checks are ASSERTs so the test stops before an out-of-range code could index
        // seen.
        ASSERT_GE(code, 0);
        ASSERT_LT(code, 256);
        if (code == 0) continue;
        EXPECT_EQ(seen[code]++, 0) << "code " << code << " again at "
                                   << SDL_GetScancodeName(static_cast<SDL_Scancode>(s));
    }
    EXPECT_EQ(DirectInputCode(-1), 0);
    EXPECT_EQ(DirectInputCode(SDL_NUM_SCANCODES), 0);
}

// Each case sets exactly one button, so the folded word must equal that button's single PAD_INPUT_
// bit. The last check shows that a default PadReading, with no buttons and a centred stick, folds
// to 0.
TEST(PadFolding, ButtonsAndDirectionsFoldIntoTheirBits) {
    struct Case {
        SDL_GameControllerButton button;
        int bits;
    };
    for (const Case& c :
         {Case{SDL_CONTROLLER_BUTTON_DPAD_DOWN, PAD_INPUT_DOWN},
          Case{SDL_CONTROLLER_BUTTON_DPAD_LEFT, PAD_INPUT_LEFT},
          Case{SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PAD_INPUT_RIGHT},
          Case{SDL_CONTROLLER_BUTTON_DPAD_UP, PAD_INPUT_UP}, Case{SDL_CONTROLLER_BUTTON_A, PAD_INPUT_1},
          Case{SDL_CONTROLLER_BUTTON_B, PAD_INPUT_2}, Case{SDL_CONTROLLER_BUTTON_X, PAD_INPUT_3},
          Case{SDL_CONTROLLER_BUTTON_Y, PAD_INPUT_4}, Case{SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PAD_INPUT_5},
          Case{SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PAD_INPUT_6},
          Case{SDL_CONTROLLER_BUTTON_BACK, PAD_INPUT_7}, Case{SDL_CONTROLLER_BUTTON_LEFTSTICK, PAD_INPUT_8},
          Case{SDL_CONTROLLER_BUTTON_START, PAD_INPUT_9},
          Case{SDL_CONTROLLER_BUTTON_RIGHTSTICK, PAD_INPUT_10}}) {
        // A fresh reading per case keeps the button from an earlier iteration out of this one.
        PadReading reading;
        reading.buttons[c.button] = true;
        EXPECT_EQ(FoldPad(reading), c.bits) << SDL_GameControllerGetStringForButton(c.button);
    }
    EXPECT_EQ(FoldPad(PadReading{}), 0);
}

// Stick values of magnitude 5000 stay inside the dead zone and fold to nothing, while 30000 lies
// beyond it. Positive X counts as right and negative Y as up, so (30000, -30000) gives RIGHT | UP.
// The signed 16-bit extremes -32768 and 32767 give LEFT | DOWN.
TEST(PadFolding, TheStickCountsBeyondItsDeadZone) {
    PadReading reading;
    reading.leftX = 5000;
    reading.leftY = -5000;
    EXPECT_EQ(FoldPad(reading), 0);
    reading.leftX = 30000;
    reading.leftY = -30000;
    EXPECT_EQ(FoldPad(reading), PAD_INPUT_RIGHT | PAD_INPUT_UP);
    reading.leftX = -32768;
    reading.leftY = 32767;
    EXPECT_EQ(FoldPad(reading), PAD_INPUT_LEFT | PAD_INPUT_DOWN);
}

class Injection : public PlatformTesting::PlatformTest {
protected:
    // The buffer is prefilled with 7, so any entry GetHitKeyStateAll leaves unwritten would show
    // as held instead of passing silently as 0.
    std::vector<char> Keys() {
        std::vector<char> keys(256, 7);
        EXPECT_EQ(GetHitKeyStateAll(keys.data()), 0);
        return keys;
    }
};

// Headless, no real device is attached, so both readings start at 0 and only injected input can
// change them.
TEST_F(Injection, InjectedKeysAndPadReplaceTheDevices) {
    EXPECT_EQ(Keys(), std::vector<char>(256, 0)) << "no key held headless";
    EXPECT_EQ(GetJoypadInputState(DX_INPUT_PAD1), 0);
    PlatformAutomation::SetInjectedKey(KEY_INPUT_Z, true);
    // Codes from 256 up address pad bits: 256 + n sets bit n, which is why 268 must come back as
    // PAD_INPUT_9.
    PlatformAutomation::SetInjectedKey(256 + 12, true); // pad bit 12: the ninth button
    // The value passed here is the whole injected pad word. ORing UP into the current reading
    // keeps the bit just set through the key path.
    PlatformAutomation::SetInjectedPad(GetJoypadInputState(DX_INPUT_PAD1) | PAD_INPUT_UP);
    std::vector<char> keys = Keys();
    EXPECT_NE(keys[KEY_INPUT_Z], 0);
    EXPECT_EQ(keys[KEY_INPUT_X], 0);
    EXPECT_EQ(GetJoypadInputState(DX_INPUT_PAD1), PAD_INPUT_9 | PAD_INPUT_UP);
    // Injection reaches only the first pad, so pad 2 still reads 0.
    EXPECT_EQ(GetJoypadInputState(2), 0);
    PlatformAutomation::SetInjectedKey(KEY_INPUT_Z, false);
    EXPECT_EQ(Keys()[KEY_INPUT_Z], 0);
    PlatformAutomation::ClearInjectedInput();
    EXPECT_EQ(GetJoypadInputState(DX_INPUT_PAD1), 0);
    // A null buffer is refused with -1 rather than written through.
    EXPECT_EQ(GetHitKeyStateAll(nullptr), -1);
}

// Start is deferred so an input script path can be set before the platform starts, which is when
// the script is opened and read.
class Script : public PlatformTesting::PlatformTest {
protected:
    void SetUp() override {
        startInSetUp_ = false;
        PlatformTest::SetUp();
    }
};

// The first line gives the event count. Each later line is "flip,code,state", and the event takes
// effect when the flip count reaches its first field. Codes below 256 are key codes, and 256 + n
// is pad bit n.
TEST_F(Script, EventsTakeEffectFromTheirFlipOn) {
    std::string path = dir_.File("input.dat");
    PlatformTesting::WriteFile(path, "7\r\n"
                                     "0,44,1,\r\n"   // Z from start-up
                                     "2,44,0,\r\n"   // released at the 2nd flip
                                     "2,45,1,\r\n"   // X at the 2nd flip
                                     "3,256,1,\r\n"  // pad down
                                     "3,268,1,\r\n"  // pad bit 12: the ninth button (start)
                                     "5,256,0\r\n"   // no comma after the state
                                     "5,45,256,\r\n" // a state whose low byte is 0: released
                                     "6,1,1,\r\n");  // past the count: ignored
    PlatformAutomation::SetInputScript(path);
    Start();
    struct Expect {
        bool z, x, escape;
        int pad;
    };
    // Traced per flip count: Z is held for counts 0 and 1. X is held for counts 2 to 4, then
    // released at 5 by state 256, whose low byte is 0. Pad down runs from 3 until 5, where the
    // line without a trailing comma still counts. Pad bit 12 stays set. The eighth event lies past
    // the count of 7, so Escape never appears.
    const Expect frames[] = {{true, false, false, 0},
                             {true, false, false, 0},
                             {false, true, false, 0},
                             {false, true, false, PAD_INPUT_DOWN | PAD_INPUT_9},
                             {false, true, false, PAD_INPUT_DOWN | PAD_INPUT_9},
                             {false, false, false, PAD_INPUT_9},
                             {false, false, false, PAD_INPUT_9}};
    for (int frame = 0; frame < 7; ++frame) {
        SCOPED_TRACE(frame);
        // State is checked before each flip, so frame n sees what the script set up to flip n. The
        // count match also shows that Start leaves the count at 0 and each ScreenFlip adds exactly
        // one.
        ASSERT_EQ(PlatformAutomation::GetFlipCount(), frame);
        std::vector<char> keys(256);
        GetHitKeyStateAll(keys.data());
        EXPECT_EQ(keys[KEY_INPUT_Z] != 0, frames[frame].z);
        EXPECT_EQ(keys[KEY_INPUT_X] != 0, frames[frame].x);
        EXPECT_EQ(keys[KEY_INPUT_ESCAPE] != 0, frames[frame].escape);
        EXPECT_EQ(GetJoypadInputState(DX_INPUT_PAD1), frames[frame].pad);
        ScreenFlip();
    }
}

// A script that cannot be used is named with the reason, as every reader names a refused file, and
// holds nothing; a FIFO without a writer does not hold up the start.
TEST_F(Script, UnusableScriptIsNamedAndHoldsNothing) {
    const std::string folder = dir_.File("folder.dat");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    const std::string fifo = dir_.File("fifo.dat");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Z held from the start, were it read.
    const std::string large = dir_.File("large.dat");
    // The file begins with a valid script. truncate then pads it with zero bytes to one byte past
    // kMaxTextFileBytes, so its size is the only thing that makes it unusable.
    PlatformTesting::WriteFile(large, "1\n0,44,1,\n");
    ASSERT_EQ(truncate(large.c_str(), static_cast<off_t>(Platform::kMaxTextFileBytes) + 1), 0);
    struct Case {
        std::string path;
        const char* reason;
    };
    for (const Case& c :
         {Case{dir_.File("none.dat"), "No such file or directory"}, Case{folder, "not a regular file"},
          Case{fifo, "not a regular file"}, Case{large, "larger than the limit"}}) {
        SCOPED_TRACE(c.path);
        // Each case repeats SetUp's reset and its headless, unpaced settings, because Start runs
        // once per case within this single test.
        PlatformAutomation::Reset();
        PlatformAutomation::SetHeadless(true);
        PlatformAutomation::SetUnpaced(true);
        PlatformAutomation::SetInputScript(c.path);
        testing::internal::CaptureStderr();
        Start();
        const std::string err = testing::internal::GetCapturedStderr();
        // The message must read "exbplatform: <path>: <reason>". For the missing file the reason
        // is the system's error text.
        EXPECT_NE(err.find("exbplatform: " + c.path + ": " + c.reason), std::string::npos) << err;
        // Prefilled with 1, so an all-zero result proves every entry was written and no script key
        // is held.
        std::vector<char> keys(256, 1);
        GetHitKeyStateAll(keys.data());
        EXPECT_EQ(keys, std::vector<char>(256, 0));
        EXPECT_EQ(GetJoypadInputState(DX_INPUT_PAD1), 0);
    }
}

} // namespace
