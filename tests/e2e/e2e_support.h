// Runs the real executables headless, as a user would start them, and observes them through their
// exit status, standard error, call trace and screenshots.
//
//   e2e::RunOptions options;
//   options.executable = "BriselSub";
//   options.frames = 300;
//   options.input.Tap(10, e2e::kZ);
//   options.screenshots = {120};
//   const e2e::GameRun run = e2e::RunGame(options);
//   EXPECT_EQ(run.exitCode, 0);
//   EXPECT_GE(run.Find("PlaySoundMem"), 0);
//   e2e::ExpectPicture(run.Screenshot(120), "title_menu");
//
// Every run gets its own scratch folder (removed at the end of the run; screenshots are read into
// memory first) and a font configuration that holds only the packaged Japanese font, so that the
// pictures do not depend on which other fonts a machine has.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

// Key codes the scripts use (the game's DirectInput scan codes).
inline constexpr int kEscape = 1;
inline constexpr int kE = 18;
inline constexpr int kLeftCtrl = 29;
inline constexpr int kS = 31;
inline constexpr int kF = 33;
inline constexpr int kH = 35;
inline constexpr int kZ = 44;
inline constexpr int kX = 45;
inline constexpr int kC = 46;
inline constexpr int kF4 = 62;
inline constexpr int kUp = 200;
inline constexpr int kLeft = 203;
inline constexpr int kRight = 205;
inline constexpr int kDown = 208;

// Names each test of a suite over "Brisel" and "BriselSub" after its executable (the fourth
// argument of INSTANTIATE_TEST_SUITE_P).
struct ExecutableName {
    template <class ParamInfo> std::string operator()(const ParamInfo& info) const { return info.param; }
};

// Real input in the recorded-input format that EXB_INPUT reads: an event of frame f takes effect
// from the f-th ScreenFlip on, so the input poll of the frame that the trace numbers f sees it.
class InputScript {
public:
    InputScript& Press(long frame, int key);
    InputScript& Release(long frame, int key);
    // Down at frame, up `frames` later.
    InputScript& Hold(long frame, int key, long frames);
    // A fresh press seen by exactly two polls.
    InputScript& Tap(long frame, int key) { return Hold(frame, key, 2); }
    // Several keys down together at frame, all up `frames` later (a chord).
    InputScript& Chord(long frame, const std::vector<int>& keys, long frames);

    bool Empty() const { return events.empty(); }
    // The count line and the events in order of frame (stable for equal frames).
    std::string Text() const;

private:
    struct Event {
        long frame;
        int key;
        int state;
    };
    std::vector<Event> events;
};

// The scripted play from the title to the ending (map/playthrough.dat of the game data), as a script.
InputScript PlayThroughInput();

struct RunOptions {
    std::string executable = "BriselSub";    // a file of EXB_GAME_BIN_DIR
    std::string workDir = EXB_TEST_DATA_DIR; // the game's working directory
    long frames = 100;                       // EXB_FRAMES
    InputScript input;                       // EXB_INPUT, when not empty
    std::optional<int> seed = 1;             // EXB_SEED
    std::vector<long> screenshots;           // flips to save (EXB_SCREENSHOT)
    bool trace = true;                       // EXB_TRACE
    // Without EXB_UNPACED: the executables keep their own pace. The run then also gets
    // EXB_LAUNCH_NS, so its standard error says when the first frame came.
    bool paced = false;
    bool captureAudio = false;     // EXB_AUDIO_CAPTURE into GameRun::audio
    bool recordFrameTimes = false; // EXB_FRAME_TIMES into GameRun::frameEndNs
    // False: not EXB_HEADLESS but SDL's dummy video driver, which shows nothing while the platform
    // takes the paths of a real display.
    bool headless = true;
    std::string preload; // LD_PRELOAD, a library that stands in for parts of SDL
    // More variables for the game, such as the preloaded library's.
    std::vector<std::pair<std::string, std::string>> environment;
    // For what a worker reports whenever its work ends: with this set, `frames` is only a bound. Once
    // the run has flipped minimumFrames frames and its standard error holds this text, it is asked to
    // quit as a window manager would (SIGTERM, which SDL turns into a quit event).
    std::string quitOnceStandardErrorHas;
    long minimumFrames = 0;
};

struct GameRun {
    int exitCode = -1;      // exit status, or 128 + signal
    long peakKilobytes = 0; // the game's peak resident memory
    std::string standardError;
    std::vector<std::string> trace;          // "frame Operation args" lines
    std::map<long, std::string> screenshots; // flip -> PNG bytes
    std::vector<int16_t> audio;              // the captured mix, interleaved stereo at 44100 Hz
    std::vector<int64_t> frameEndNs;         // when each frame's work ended (CLOCK_MONOTONIC)

    // Index of the first trace line at or after `from` whose call (the line without its frame
    // number) contains text; -1 when none.
    long Find(const std::string& text, long from = 0) const;
    // Index of the first line whose call starts with prefix; -1 when none.
    long FindPrefix(const std::string& prefix, long from = 0) const;
    int Count(const std::string& text) const;
    // The frame number of trace line index.
    long FrameOf(long index) const;
    const std::string& Screenshot(long frame) const;
    // The handle the first load of path returned ("LoadGraph \"path\" -> 12" gives "12"); empty
    // when the path was never loaded.
    std::string LoadedHandle(const std::string& path) const;
    // The frames in which `call` (a whole call, e.g. "PlaySoundMem 2 3 1") was made, in order.
    std::vector<long> FramesOf(const std::string& call) const;
    std::vector<std::string> StandardErrorLines() const;
};

GameRun RunGame(const RunOptions& options);

// The call part of a trace line, without its frame number.
std::string CallOf(const std::string& line);

// A decoded picture: 0xRRGGBB per pixel, rows top to bottom.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned int> pixels;
    unsigned int At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};
std::optional<Picture> DecodePng(const std::string& bytes);

// Compares a screenshot with tests/e2e/expected/<name>.png: every channel within `tolerance`
// for all but `allowedPixels` pixels. With EXB_UPDATE_EXPECTED=1 in the environment it writes
// the screenshot as the new expected picture instead (and the check passes).
// Returns an empty string when they match, else what differs.
std::string ComparePicture(const std::string& png, const std::string& name, int tolerance = 16,
                           int allowedPixels = 64);

} // namespace e2e

// For gtest: EXPECT_PICTURE(run.Screenshot(120), "title_menu");
#define EXPECT_PICTURE(png, name)                                                                            \
    do {                                                                                                     \
        const std::string exbPictureDiff = ::e2e::ComparePicture((png), (name));                             \
        EXPECT_TRUE(exbPictureDiff.empty()) << exbPictureDiff;                                               \
    } while (false)
