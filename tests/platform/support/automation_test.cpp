// The automation controls and the life cycle: frame limit, quit, screenshots, seed, trace, window state.
#include "platform_test_support.h"

#include "sound/Mixer.h"
#include "sound/SoundSystem.h"
#include "support/Automation.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

namespace {

// The fixture clears startInSetUp_ so that no test here is started by SetUp. Each test sets its
// environment variables or programmatic controls first and then calls Start itself, because
// start-up is when those controls are read.
class Automation : public PlatformTesting::PlatformTest {
protected:
    void SetUp() override {
        // This is assigned before the base SetUp runs, so the base SetUp already sees the cleared
        // flag.
        startInSetUp_ = false;
        PlatformTest::SetUp();
    }
    void TearDown() override {
        // Every variable a test here may set is unset before the base TearDown. Without this, one
        // test's frame limit, screenshot or trace would reach the next test's start-up.
        for (const char* name : {"EXB_FRAMES", "EXB_SCREENSHOT", "EXB_SEED", "EXB_TRACE", "EXB_INPUT",
                                 "EXB_UNPACED", "EXB_LAUNCH_NS", "EXB_FRAME_TIMES"}) {
            unsetenv(name);
        }
        PlatformTest::TearDown();
    }
};

TEST_F(Automation, FrameLimitEndsTheLoopAfterThatManyFlips) {
    // With a limit of 3, the first three ProcessMessage calls return 0 and the fourth, after the
    // third flip, does not. The cap of 100 only keeps a broken limit from looping forever.
    PlatformAutomation::SetFrameLimit(3);
    Start();
    int frames = 0;
    while (ProcessMessage() == 0 && frames < 100) {
        ScreenFlip();
        ++frames;
    }
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(PlatformAutomation::GetFlipCount(), 3);
}

TEST_F(Automation, QuitRequestEndsTheLoop) {
    Start();
    EXPECT_EQ(ProcessMessage(), 0);
    // PostQuitMessage only raises the quit request. ProcessMessage is what reports it, on this
    // call and on every later one.
    PostQuitMessage(0);
    EXPECT_TRUE(PlatformAutomation::IsQuitRequested());
    EXPECT_NE(ProcessMessage(), 0);
    EXPECT_NE(ProcessMessage(), 0) << "and keeps reporting it";
}

TEST_F(Automation, EnvironmentIsReadAtStartUp) {
    std::string shot = dir_.File("shot1.png"), trace = dir_.File("trace.txt");
    setenv("EXB_FRAMES", "2", 1);
    // "1:" chooses the flip with index 1, the second one, since the first flip has index 0.
    setenv("EXB_SCREENSHOT", ("1:" + shot).c_str(), 1);
    setenv("EXB_SEED", "99", 1);
    setenv("EXB_TRACE", trace.c_str(), 1);
    Start();
    // EXB_SEED is set, so the argument 5 is not the seed that takes effect. The value drawn here
    // is compared at the end with one drawn after SRand(99).
    SRand(5);
    int withEnvSeed = GetRand(1000000);
    SetMainWindowText("start");
    int frames = 0;
    while (ProcessMessage() == 0 && frames < 10) {
        // On frame 1 the colour is GetColor(100, 0, 0), which is 0x640000. It is also traced as
        // 6553600, that is 100 * 65536.
        DrawBox(0, 0, 10, 10, GetColor(frames * 100, 0, 0), TRUE);
        ScreenFlip();
        ++frames;
    }
    EXPECT_EQ(frames, 2);
    // The screenshot and the trace file are read only after DxLib_End has ended the run.
    DxLib_End();
    int w = 0, h = 0;
    std::vector<std::uint32_t> pixels = PlatformTesting::ReadPng(shot, &w, &h);
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 480);
    EXPECT_EQ(pixels[0] & 0xFFFFFF, 0x640000u) << "the picture of the second flip";
    // Each trace line starts with the count of flips made so far, so the calls before the first
    // flip are numbered 0.
    EXPECT_EQ(PlatformTesting::ReadFile(trace), "0 SetDrawScreen -2\n" // from the fixture's Start
                                                "0 SetMainWindowText \"start\"\n"
                                                "0 DrawBox 0 0 10 10 0 1\n"
                                                "1 DrawBox 0 0 10 10 6553600 1\n");
    // No Start follows the Reset, so the environment is not read again. SRand(99) here is
    // therefore taken as given, and it must match the draw made under EXB_SEED=99.
    PlatformAutomation::Reset();
    PlatformAutomation::SetHeadless(true);
    SRand(99);
    EXPECT_EQ(GetRand(1000000), withEnvSeed) << "EXB_SEED replaced SRand's argument";
}

TEST_F(Automation, LaunchTimeGivesOneReportAtTheFirstFlip) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // Launched "five seconds ago": the report counts from then, not from DxLib_Init.
    const long long launch = (static_cast<long long>(now.tv_sec) - 5) * 1000000000LL + now.tv_nsec;
    setenv("EXB_LAUNCH_NS", std::to_string(launch).c_str(), 1);
    Start();
    testing::internal::CaptureStderr();
    ScreenFlip();
    ScreenFlip();
    const std::string err = testing::internal::GetCapturedStderr();
    double ms = 0;
    double cpuMs = -1;
    long faults = -1;
    ASSERT_EQ(
        std::sscanf(err.c_str(),
                    "first frame %lf ms after launch, %lf ms of main thread CPU, %ld minor page faults\n",
                    &ms, &cpuMs, &faults),
        3)
        << err;
    EXPECT_GT(cpuMs, 0.0);
    EXPECT_GT(faults, 0) << "the main thread made the window and its buffers";
    // Wall time counts from a launch five seconds back, while the thread's CPU time only began
    // when the thread did, so the CPU figure must be smaller.
    EXPECT_LT(cpuMs, ms) << "the main thread started after the launch";
    EXPECT_GE(ms, 5000.0);
    // The upper bound of a minute allows for a slow machine while still catching a launch time
    // misread by orders of magnitude.
    EXPECT_LT(ms, 5000.0 + 60 * 1000.0);
    // A single newline shows that the second flip printed nothing.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "the first flip only: " << err;

    DxLib_End();
    unsetenv("EXB_LAUNCH_NS");
    // Restarting after the variable is unset checks that the report depends on EXB_LAUNCH_NS
    // alone.
    Start();
    testing::internal::CaptureStderr();
    ScreenFlip();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "no report without a launch time";
}

// Returns the CPU time of the calling thread in nanoseconds, which does not advance while the
// thread sleeps or waits.
long long ThreadCpuNs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Busy for this much of the thread's CPU time, however loaded the machine is.
void SpendCpu(long long ns) {
    // The deadline is measured on the thread's CPU clock rather than on the wall clock. The time
    // spent is then real work even when other processes take the processor.
    const long long until = ThreadCpuNs() + ns;
    // Because sink is volatile, the inner loop cannot be dropped as having no effect.
    volatile unsigned sink = 0;
    while (ThreadCpuNs() < until) {
        // Each thousand additions come between two reads of the clock, which keeps the cost of
        // reading it small.
        for (int i = 0; i < 1000; ++i)
            sink = sink + static_cast<unsigned>(i);
    }
}

// This is one line of the EXB_FRAME_TIMES file: the frame index, the CPU time and the wall time of
// its work, and when that work ended, all in nanoseconds.
struct FrameTime {
    long frame = -1;
    long long cpuNs = 0;
    long long wallNs = 0;
    long long endNs = 0;
};

TEST_F(Automation, FrameTimesHoldEachFrameWorkAndNotTheWaits) {
    const std::string path = dir_.File("frames.txt");
    setenv("EXB_FRAME_TIMES", path.c_str(), 1);
    // Pacing is turned back on so that every flip waits. The test then checks that these waits are
    // left out of the recorded times.
    PlatformAutomation::SetUnpaced(false);
    PlatformAutomation::SetFlavour({.pacedFlip = true}); // every flip waits for the 60 Hz pace
    Start();
    // This load is spent before the first ProcessMessage, so it belongs to start-up. Frame 0's CPU
    // time must stay below it.
    constexpr long long kLoadingNs = 300000000; // before the frame loop: start-up, not a frame
    constexpr long long kBusyNs = 30000000;
    constexpr int kWaitMs = 400;
    constexpr int kFrames = 20;
    constexpr int kBusyFrame = 3;
    // The 400 ms wait comes after frame 6's flip, so it lands in frame 7's stretch. Frame 7's wall
    // time must still stay under 400 ms, which shows that WaitTimer is excluded.
    constexpr int kWaitAfterFrame = 6; // the wait falls into the next frame's stretch
    SpendCpu(kLoadingNs);
    for (int frame = 0; frame < kFrames; ++frame) {
        ASSERT_EQ(ProcessMessage(), 0);
        if (frame == kBusyFrame) SpendCpu(kBusyNs);
        ScreenFlip();
        if (frame == kWaitAfterFrame) WaitTimer(kWaitMs);
    }
    ProcessMessage(); // the next frame has begun but never flips: it is not recorded
    DxLib_End();

    std::ifstream in(path);
    std::vector<FrameTime> frames;
    FrameTime line;
    // Reading stops at the first line that does not hold four integers, so a short or damaged file
    // gives fewer than kFrames entries.
    while (in >> line.frame >> line.cpuNs >> line.wallNs >> line.endNs)
        frames.push_back(line);
    ASSERT_EQ(frames.size(), static_cast<size_t>(kFrames));
    long long idleWallNs = 0;
    for (int i = 0; i < kFrames; ++i) {
        const FrameTime& frame = frames[static_cast<size_t>(i)];
        EXPECT_EQ(frame.frame, i);
        EXPECT_GT(frame.cpuNs, 0) << i;
        // The millisecond of slack allows for the two clocks being read at slightly different
        // moments.
        EXPECT_GE(frame.wallNs + 1000000, frame.cpuNs) << i << ": one thread's CPU time within the wall time";
        // The busy frame is skipped, which leaves 19 idle frames in the sum.
        if (i != kBusyFrame) idleWallNs += frame.wallNs;
        if (i > 0) {
            // Each frame's work ends after the previous frame's end plus its own work.
            EXPECT_GE(frame.endNs, frames[static_cast<size_t>(i) - 1].endNs + frame.wallNs) << i;
        }
    }
    EXPECT_GE(frames[kBusyFrame].cpuNs, kBusyNs);
    EXPECT_LT(frames[0].cpuNs, kLoadingNs) << "the loading before the first ProcessMessage";
    EXPECT_LT(frames[kWaitAfterFrame + 1].wallNs, kWaitMs * 1000000LL) << "WaitTimer's wait";
    // Nineteen idle frames with 16.7 ms of pacing after each: their work is a small part of that.
    EXPECT_LT(idleWallNs, (kFrames - 1) * 8000000LL) << "the pacing waits";
}

TEST_F(Automation, FrameTimesThatCannotBeWrittenAreReported) {
    // The directory does not exist, so the file cannot be created. The failure is expected on
    // standard error during DxLib_End.
    setenv("EXB_FRAME_TIMES", dir_.File("missing/frames.txt").c_str(), 1);
    Start();
    ProcessMessage();
    ScreenFlip();
    testing::internal::CaptureStderr();
    DxLib_End();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot write the frame times"), std::string::npos);
}

TEST_F(Automation, ScreenshotsAreTakenOfTheChosenFlips) {
    PlatformAutomation::AddScreenshot(0, dir_.File("a.png"));
    PlatformAutomation::AddScreenshot(2, dir_.File("c.png"));
    Start();
    // Each flip shows a full-screen box of one colour: red for flip 0, green for flip 1, blue for
    // flip 2.
    for (unsigned int colour : {0xFF0000u, 0x00FF00u, 0x0000FFu}) {
        DrawBox(0, 0, 640, 480, colour, TRUE);
        ScreenFlip();
    }
    int w = 0, h = 0;
    // Index 1000 in a 640-wide picture is pixel (360, 1), well inside the box.
    EXPECT_EQ(PlatformTesting::ReadPng(dir_.File("a.png"), &w, &h).at(1000) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(PlatformTesting::ReadPng(dir_.File("c.png"), &w, &h).at(1000) & 0xFFFFFF, 0x0000FFu);
}

TEST_F(Automation, TraceRecordsEachTracedCallAsMade) {
    // Trace capture keeps the lines in memory for TakeTrace instead of writing them to a file.
    PlatformAutomation::SetTraceCapture(true);
    std::string image = dir_.File("img.png");
    PlatformTesting::WriteRgbaPng(image, 4, 2, std::vector<std::uint32_t>(8, 0xFFFFFFFF));
    // The embedded quotes are expected back escaped with backslashes inside the traced string.
    SetMainWindowText("EXBrisel - \"quoted\"");
    ChangeWindowMode(TRUE);
    Start();
    int one = LoadGraph(image.c_str());
    int pieces[2];
    // The two pieces receive handles 2 and 3, after LoadGraph's handle 1, and MakeScreen then gets
    // 4.
    LoadDivGraph(image.c_str(), 2, 2, 1, 2, 2, pieces);
    int screen = MakeScreen(64, 48, 0);
    SetDrawScreen(screen);
    SetDrawScreen(DX_SCREEN_BACK);
    DrawGraph(1, 2, one, TRUE);
    ScreenFlip();
    DrawRotaGraph(3, 4, 1.5, -0.25, pieces[1], TRUE, TRUE);
    DrawBox(1, 2, 3, 4, 0x010203, TRUE);
    DrawCircle(5, 6, 7, 0xFFFFFF, TRUE);
    // A blend value of 300 is traced exactly as passed.
    SetDrawBlendMode(DX_BLENDMODE_ALPHA, 300);
    SetDrawBright(1, 2, 3);
    SetDrawArea(0, 0, 640, 480);
    DrawString(9, 8, "text", 0xFFFFFF, 0x010101);
    DrawGraph(0, 0, -1, TRUE);
    testing::internal::CaptureStderr();
    // Each failed load is traced with the result -1 and prints one line on standard error, two
    // lines in all.
    LoadGraph(dir_.File("nothing.png").c_str());
    int failed[2];
    LoadDivGraph(dir_.File("nothing.png").c_str(), 2, 2, 1, 2, 2, failed);
    std::string err = testing::internal::GetCapturedStderr();
    const std::string p = "\"" + image + "\"";
    const std::string missing = "\"" + dir_.File("nothing.png") + "\"";
    // 0x010203 is traced as 66051 (65536 + 512 + 3), and 0x010101 as 65793.
    std::vector<std::string> expected = {
        "0 SetMainWindowText \"EXBrisel - \\\"quoted\\\"\"",
        "0 ChangeWindowMode 1",
        "0 SetDrawScreen -2", // from the fixture's Start
        "0 LoadGraph " + p + " -> 1",
        "0 LoadDivGraph " + p + " 2 2 1 2 2 -> 2 3",
        "0 MakeScreen 64 48 0 -> 4",
        "0 SetDrawScreen 4",
        "0 SetDrawScreen -2",
        "0 DrawGraph 1 2 1 1",
        "1 DrawRotaGraph 3 4 1.5 -0.25 3 1 1",
        "1 DrawBox 1 2 3 4 66051 1",
        "1 DrawCircle 5 6 7 16777215 1",
        "1 SetDrawBlendMode 1 300",
        "1 SetDrawBright 1 2 3",
        "1 SetDrawArea 0 0 640 480",
        "1 DrawString 9 8 \"text\" 16777215 65793",
        "1 DrawGraph 0 0 -1 1",
        "1 LoadGraph " + missing + " -> -1",
        "1 LoadDivGraph " + missing + " 2 2 1 2 2 -> -1",
    };
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
    EXPECT_EQ(PlatformAutomation::TakeTrace(), expected);
    // Taking the trace empties it.
    EXPECT_TRUE(PlatformAutomation::TakeTrace().empty()) << "taken lines are gone";
}

TEST_F(Automation, WindowTitleAndModeAreKeptBeforeAndAfterStartUp) {
    SetMainWindowText("before");
    ChangeWindowMode(TRUE);
    // The odd width of 639 shows that the size set before start-up is kept as given.
    SetGraphMode(639, 480, 32, 60);
    Start();
    EXPECT_EQ(PlatformAutomation::GetWindowTitle(), "before");
    int w = 0, h = 0;
    PlatformAutomation::GetWindowSize(&w, &h);
    EXPECT_EQ(w, 639);
    EXPECT_EQ(h, 480);
    SetMainWindowText("EXBrisel");
    EXPECT_EQ(PlatformAutomation::GetWindowTitle(), "EXBrisel");
    EXPECT_FALSE(PlatformAutomation::IsFullScreen());
}

TEST_F(Automation, GraphModeAfterStartUpKeepsEveryHandle) {
    SetGraphMode(639, 480, 32, 60);
    Start();
    std::string image = dir_.File("img.png");
    PlatformTesting::WriteRgbaPng(image, 2, 2, std::vector<std::uint32_t>(4, 0xFFFF0000));
    int handle = LoadGraph(image.c_str());
    int screen = MakeScreen(640, 480, 0);
    // Resizing after start-up must keep the loaded image and the made screen valid.
    EXPECT_EQ(SetGraphMode(640, 480, 32, 60), 0);
    int w = 0, h = 0;
    PlatformAutomation::GetWindowSize(&w, &h);
    EXPECT_EQ(w, 640);
    // The 2x2 image drawn at x 639 lights that column only if the back buffer is now 640 pixels
    // wide.
    EXPECT_EQ(DrawGraph(639, 0, handle, TRUE), 0);
    EXPECT_EQ(PlatformAutomation::ReadPixel(639, 0), 0xFF0000u) << "the back buffer is 640 wide now";
    EXPECT_EQ(SetGraphMode(640, 480, 32, 60), 0);
    EXPECT_EQ(PlatformAutomation::ReadPixel(639, 0), 0xFF0000u)
        << "the same size again keeps the back buffer";
    // Succeeding here shows that the screen handle made before the two mode changes is still
    // valid.
    EXPECT_EQ(SetDrawScreen(screen), 0);
    // A width of 0 is refused with -1.
    EXPECT_EQ(SetGraphMode(0, 480, 32, 60), -1);
}

TEST_F(Automation, WindowModeChangeInvalidatesImagesAndScreens) {
    Start();
    std::string image = dir_.File("img.png");
    PlatformTesting::WriteRgbaPng(image, 2, 2, std::vector<std::uint32_t>(4, 0xFFFF0000));
    int handle = LoadGraph(image.c_str());
    int screen = MakeScreen(640, 480, 0);
    SetDrawScreen(screen);
    // Changing the window mode releases every image and screen. It also leaves drawing on the back
    // buffer, even though the made screen was the draw target.
    EXPECT_EQ(ChangeWindowMode(FALSE), 0);
    EXPECT_TRUE(PlatformAutomation::IsFullScreen());
    EXPECT_EQ(DrawGraph(0, 0, handle, TRUE), -1);
    EXPECT_EQ(DeleteGraph(screen), -1);
    DrawBox(0, 0, 1, 1, 0x00FF00, TRUE);
    EXPECT_EQ(PlatformAutomation::ReadPixel(0, 0), 0x00FF00u) << "drawing goes to the back buffer";
    EXPECT_EQ(ChangeWindowMode(TRUE), 0);
    EXPECT_FALSE(PlatformAutomation::IsFullScreen());
    int w = 0, h = 0;
    PlatformAutomation::GetWindowSize(&w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    const int reloaded = LoadGraph(image.c_str());
    // The new handle is higher than every earlier one, so a stale handle can never name the
    // reloaded image.
    EXPECT_GT(reloaded, screen) << "reloading works and hands out a handle never given before";
    EXPECT_EQ(DrawGraph(0, 0, reloaded, TRUE), 0);
    EXPECT_EQ(DrawGraph(0, 0, handle, TRUE), -1) << "the old handles stay invalid";
    EXPECT_EQ(SetDrawScreen(screen), -1);
}

TEST_F(Automation, StartAndEndCanRepeat) {
    for (int i = 0; i < 2; ++i) {
        Start();
        EXPECT_TRUE(PlatformAutomation::IsInitialized());
        EXPECT_EQ(DxLib_End(), 0);
        EXPECT_FALSE(PlatformAutomation::IsInitialized());
    }
    // Ending when nothing is running returns -1.
    EXPECT_EQ(DxLib_End(), -1);
}

// What a run sets that outlives DxLib_End goes back to how a run starts, so that no test undoes its own.
TEST_F(Automation, ResetBringsBackEverySettingThatOutlivesTheRun) {
    const std::string lines = dir_.File("lines.dat");
    // Two bytes and a newline are written. The test expects them back unchanged, because Reset
    // drops the character set chosen at 405.
    PlatformTesting::WriteFile(lines, "\x8F\x89\n");
    PlatformAutomation::SetFlavour({.pacedFlip = true});
    Start();
    ChangeWindowMode(FALSE);
    SetGraphMode(320, 240, 32, 60);
    SetMainWindowText("title");
    SetBackgroundColor(255, 0, 0);
    EXT_FileRead_SetCharSet(DX_FILEREAD_CHARSET_SHIFTJIS);
    SetCreateSoundDataType(DX_SOUNDDATATYPE_FILE);
    DxLib_End();
    // The mixer is started at 48000 Hz so that Reset can be seen returning it to the default rate.
    Platform::SoundSystem::InitializeForPull(48000); // the tests' mixer, pulled without a device

    PlatformAutomation::Reset();
    EXPECT_FALSE(PlatformAutomation::IsFullScreen());
    EXPECT_EQ(PlatformAutomation::GetWindowTitle(), "");
    EXPECT_FALSE(Platform::CurrentFlavour().pacedFlip);
    EXPECT_FALSE(Platform::SoundSystem::StreamedLoads());
    EXPECT_EQ(Platform::SoundSystem::GetMixer().OutputRate(), Platform::Mixer::kDefaultRate);
    PlatformAutomation::SetHeadless(true);
    Start();
    int w = 0, h = 0;
    PlatformAutomation::GetWindowSize(&w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    ClearDrawScreen();
    EXPECT_EQ(Pixel(0, 0), 0u) << "black background";
    const int file = FileRead_open(lines.c_str());
    char line[16] = {};
    // The line holds two bytes once the newline is removed, and FileRead_gets returns that count.
    ASSERT_EQ(FileRead_gets(line, sizeof line, file), 2);
    EXPECT_STREQ(line, "\x8F\x89") << "read as it is, not converted";
}

// A small program in the game's shape that draws every primitive, run headless through the
// environment controls alone; its screenshot is checked pixel by pixel.
TEST_F(Automation, PrimitivesProgramWritesACheckedScreenshot) {
    std::string shot = dir_.File("primitives.png");
    std::string image = dir_.File("sprite.png");
    std::vector<std::uint32_t> sprite(16 * 16, 0xFF00FFFF);
    sprite[0] = 0xFFFF0000;
    PlatformTesting::WriteRgbaPng(image, 16, 16, sprite);
    setenv("EXB_FRAMES", "3", 1);
    setenv("EXB_SCREENSHOT", ("2:" + shot).c_str(), 1);
    setenv("EXB_UNPACED", "1", 1);
    // Reset clears every programmatic control. Only the environment variables set above, and the
    // headless switch, shape this run.
    PlatformAutomation::Reset(); // nothing programmatic but headless: the environment drives the run
    PlatformAutomation::SetHeadless(true);

    ChangeWindowMode(TRUE);
    SetGraphMode(640, 480, 32, 60);
    ASSERT_EQ(DxLib_Init(), 0);
    SetDrawScreen(DX_SCREEN_BACK);
    SetBackgroundColor(0, 0, 64);
    ChangeFont("MotoyaLCedar");
    ChangeFontType(DX_FONTTYPE_EDGE);
    SetFontSize(18);
    int handle = LoadGraph(image.c_str());
    int mask = MakeScreen(640, 480, 0);
    int frames = 0;
    // ClearDrawScreen runs in the loop condition, so every frame starts from the dark blue
    // background. EXB_FRAMES ends the loop after three flips.
    while (ProcessMessage() == 0 && ClearDrawScreen() == 0) {
        DrawBox(10, 10, 110, 60, GetColor(255, 0, 0), TRUE);
        DrawCircle(200, 35, 25, GetColor(0, 255, 0), TRUE);
        DrawGraph(300, 10, handle, TRUE);
        // The 16x16 sprite is doubled to 32x32 and centred at (400, 18), so it covers x 384 to 415
        // and y 2 to 33. It is also turned, which moves the red corner to the right.
        DrawRotaGraph(400, 18, 2.0, 0.0, handle, TRUE, TRUE);
        SetDrawBlendMode(DX_BLENDMODE_ALPHA, 128);
        DrawBox(10, 100, 110, 150, GetColor(255, 255, 255), TRUE);
        SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
        SetDrawBright(255, 0, 0);
        DrawBox(150, 100, 200, 150, GetColor(255, 255, 255), TRUE);
        SetDrawBright(255, 255, 255);
        // The right and bottom edges are excluded, so only x 300 to 309 and y 100 to 109 can be
        // drawn.
        SetDrawArea(300, 100, 310, 110);
        DrawBox(250, 50, 400, 200, GetColor(255, 255, 0), TRUE);
        SetDrawArea(0, 0, 640, 480);
        DrawString(10, 200, "EXBrisel", GetColor(255, 255, 255), GetColor(255, 0, 0));
        SetDrawScreen(mask);
        DrawBox(0, 0, 640, 480, GetColor(128, 128, 128), TRUE);
        SetDrawScreen(DX_SCREEN_BACK);
        SetDrawBlendMode(DX_BLENDMODE_MUL, 255);
        // The grey 128 screen is multiplied over everything, which roughly halves each channel of
        // every pixel below.
        DrawGraph(0, 0, mask, TRUE);
        SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
        ScreenFlip();
        ++frames;
    }
    InitGraph();
    DxLib_End();
    EXPECT_EQ(frames, 3);

    int w = 0, h = 0;
    std::vector<std::uint32_t> pixels = PlatformTesting::ReadPng(shot, &w, &h);
    ASSERT_EQ(pixels.size(), 640u * 480u);
    // Pixels are stored row by row, so (x, y) is found at y * w + x. The alpha byte is masked off.
    auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * w + x] & 0xFFFFFF; };
    // Everything was multiplied by the grey mask at the end: each channel about halved.
    EXPECT_COLOUR(at(5, 5), 0x000020u);    // background
    EXPECT_COLOUR(at(10, 10), 0x800000u);  // box corner
    EXPECT_COLOUR(at(110, 10), 0x000020u); // box's excluded right edge
    EXPECT_COLOUR(at(200, 35), 0x008000u); // circle centre
    EXPECT_COLOUR(at(225, 35), 0x008000u); // on its radius
    EXPECT_COLOUR(at(300, 10), 0x800000u); // image's red corner
    EXPECT_COLOUR(at(301, 11), 0x008080u); // image body
    EXPECT_COLOUR(at(415, 2), 0x800000u);  // mirrored and doubled: red at the top-right
    EXPECT_COLOUR(at(384, 2), 0x008080u);
    // Half-opacity white over (0, 0, 64) gives about (128, 128, 160), and the mask halves that to
    // about 0x404050.
    EXPECT_COLOUR(at(50, 120), 0x404050u);  // white at half opacity over the background
    EXPECT_COLOUR(at(160, 120), 0x800000u); // white darkened to red
    EXPECT_COLOUR(at(305, 105), 0x808000u); // inside the clip area
    EXPECT_COLOUR(at(299, 105), 0x000020u); // outside it
    EXPECT_COLOUR(at(310, 105), 0x000020u);
    int textPixels = 0, edgePixels = 0;
    for (int y = 195; y < 230; ++y) {
        for (int x = 5; x < 120; ++x) {
            // White text comes out near 0x808080 after the mask, and its red edge near 0x800000.
            // Each must cover more than 40 pixels of the box around the string.
            if (PlatformTesting::Near(at(x, y), 0x808080u)) ++textPixels;
            if (PlatformTesting::Near(at(x, y), 0x800000u)) ++edgePixels;
        }
    }
    EXPECT_GT(textPixels, 40);
    EXPECT_GT(edgePixels, 40);
}

} // namespace
