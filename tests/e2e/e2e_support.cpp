/*
 * Launches a game executable as a child process, passes it automation settings through environment
 * variables, then collects what the run left in a scratch folder: exit status, peak memory,
 * standard error, trace lines, captured audio samples, frame end times and requested screenshots.
 * InputScript gathers the key events a run replays and writes them as a CR LF text file. GameRun's
 * lookups search the trace by the call part of each line, which follows the frame number.
 * DecodePng and ComparePicture turn screenshots into 0xRRGGBB pixels and check them against stored
 * expected images, or write those images when EXB_UPDATE_EXPECTED is 1.
 */
#include "e2e_support.h"

#include <png.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "TempDir.h"

namespace e2e {

namespace fs = std::filesystem;

namespace {

// A run that takes longer than this is stuck: SIGALRM ends it and the run reports 128 + 14.
constexpr unsigned kRunTimeoutSeconds = 300;

// The one font directory the generated fontconfig file lists.
constexpr const char* kPackagedFontDir = "/usr/share/fonts/truetype/motoya-l-cedar";

// A file that cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Only the packaged font, with a cache inside the scratch folder.
void WriteFontConfig(const fs::path& file, const fs::path& cacheDir) {
    std::ofstream(file) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                        << "<fontconfig>\n  <dir>" << kPackagedFontDir << "</dir>\n  <cachedir>"
                        << cacheDir.string() << "</cachedir>\n</fontconfig>\n";
}

// Waits until the run's standard error holds text and the run has shown the frame whose screenshot
// goes to reached, then asks it to quit. Returns at once when the run ends by itself.
void QuitOnceSaid(pid_t child, const fs::path& errors, const fs::path& reached, const std::string& text) {
    // Polls every 10 ms. With WNOHANG, waitid leaves si_pid at 0 while the child still runs, so a
    // set si_pid, or a failing waitid, means there is nothing left to wait for.
    for (;;) {
        siginfo_t ended{};
        // WNOWAIT leaves the exit status for wait4.
        if (waitid(P_PID, static_cast<id_t>(child), &ended, WEXITED | WNOHANG | WNOWAIT) != 0 ||
            ended.si_pid == child)
            return;
        // The reached screenshot appears only once the run has shown the minimum frame, so text
        // printed earlier does not end the run before then. The whole error file is read again on
        // each poll.
        if (fs::exists(reached) && ReadFile(errors).find(text) != std::string::npos) {
            // RunGame's wait4 then reaps the child; if the game dies of the signal, its exit code
            // reads as 128 + 15.
            kill(child, SIGTERM);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

} // namespace

// Events stay in call order here; Text sorts them by frame.
InputScript& InputScript::Press(long frame, int key) {
    events.push_back({frame, key, 1});
    return *this;
}

InputScript& InputScript::Release(long frame, int key) {
    events.push_back({frame, key, 0});
    return *this;
}

// Hold(10, key, 2) presses at frame 10 and releases at frame 12.
InputScript& InputScript::Hold(long frame, int key, long frames) {
    return Press(frame, key).Release(frame + frames, key);
}

// All keys go down on one frame and up on another, each group in the order the keys are given.
InputScript& InputScript::Chord(long frame, const std::vector<int>& keys, long frames) {
    for (int key : keys) {
        Press(frame, key);
    }
    for (int key : keys) {
        Release(frame + frames, key);
    }
    return *this;
}

// A missing file or a line that does not parse as three numbers gives no events; any nonzero state
// counts as a press.
InputScript PlayThroughInput() {
    // Count line, then "frame,key,state," lines.
    std::ifstream in(std::filesystem::path(EXB_TEST_DATA_DIR) / "map" / "playthrough.dat");
    InputScript script;
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        long frame = 0;
        int key = 0;
        int state = 0;
        if (std::sscanf(line.c_str(), "%ld,%d,%d", &frame, &key, &state) != 3) continue;
        if (state != 0)
            script.Press(frame, key);
        else
            script.Release(frame, key);
    }
    return script;
}

std::string InputScript::Text() const {
    // stable_sort keeps call order within a frame, so a press and a release on the same frame stay
    // in the order they were added. Hold(10, 5, 2) writes "2\r\n10,5,1,\r\n12,5,0,\r\n".
    std::vector<Event> sorted = events;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Event& a, const Event& b) { return a.frame < b.frame; });
    std::ostringstream out;
    out << sorted.size() << "\r\n";
    for (const Event& event : sorted) {
        out << event.frame << ',' << event.key << ',' << event.state << ",\r\n";
    }
    return out.str();
}

// Trace lines read "<frame> <call>"; a line without a space has no call and gives an empty string.
std::string CallOf(const std::string& line) {
    const auto space = line.find(' ');
    return space == std::string::npos ? std::string() : line.substr(space + 1);
}

// Matches a substring anywhere in the call, starting at index from, which is clamped to 0; returns
// the line index or -1.
long GameRun::Find(const std::string& text, long from) const {
    for (long i = std::max(from, 0L); i < static_cast<long>(trace.size()); ++i) {
        if (CallOf(trace[static_cast<size_t>(i)]).find(text) != std::string::npos) {
            return i;
        }
    }
    return -1;
}

// Like Find, but the call must begin with prefix.
long GameRun::FindPrefix(const std::string& prefix, long from) const {
    for (long i = std::max(from, 0L); i < static_cast<long>(trace.size()); ++i) {
        if (CallOf(trace[static_cast<size_t>(i)]).rfind(prefix, 0) == 0) {
            return i;
        }
    }
    return -1;
}

// Counts matching lines, not occurrences: a line holding text twice adds one.
int GameRun::Count(const std::string& text) const {
    int count = 0;
    for (const std::string& line : trace) {
        count += CallOf(line).find(text) != std::string::npos ? 1 : 0;
    }
    return count;
}

// Parses the leading frame number; an index outside the trace gives -1.
long GameRun::FrameOf(long index) const {
    if (index < 0 || index >= static_cast<long>(trace.size())) {
        return -1;
    }
    return std::strtol(trace[static_cast<size_t>(index)].c_str(), nullptr, 10);
}

// The static empty string gives a reference to return when no screenshot was taken for that frame.
const std::string& GameRun::Screenshot(long frame) const {
    static const std::string none;
    const auto found = screenshots.find(frame);
    return found == screenshots.end() ? none : found->second;
}

// The path must appear quoted with a space on each side. For the call `LoadGraph "a.png" -> 3` the
// result is "3", the text after the last "-> "; no such call gives an empty string.
std::string GameRun::LoadedHandle(const std::string& path) const {
    const std::string quoted = " \"" + path + "\" ";
    for (const std::string& line : trace) {
        const std::string call = CallOf(line);
        const auto arrow = call.rfind("-> ");
        if (call.rfind("Load", 0) == 0 && call.find(quoted) != std::string::npos &&
            arrow != std::string::npos) {
            return call.substr(arrow + 3);
        }
    }
    return {};
}

// Unlike Find, the whole call must equal the given text.
std::vector<long> GameRun::FramesOf(const std::string& call) const {
    std::vector<long> frames;
    for (long i = 0; i < static_cast<long>(trace.size()); ++i) {
        if (CallOf(trace[static_cast<size_t>(i)]) == call) {
            frames.push_back(FrameOf(i));
        }
    }
    return frames;
}

// Splits on LF only, so a CR stays at the end of its line.
std::vector<std::string> GameRun::StandardErrorLines() const {
    std::vector<std::string> lines;
    std::istringstream in(standardError);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

GameRun RunGame(const RunOptions& options) {
    GameRun run;
    // All the run's files live in this scratch folder, so every output is read into run before the
    // function returns.
    const exbtest::TempDir scratchDir;
    const fs::path scratch = scratchDir.Path();
    const std::string executable = (fs::path(EXB_GAME_BIN_DIR) / options.executable).string();
    const fs::path errors = scratch / "stderr.txt";
    const fs::path tracePath = scratch / "trace.txt";
    const fs::path inputPath = scratch / "input.dat";
    const fs::path fontConfig = scratch / "fonts.conf";
    const fs::path capturePath = scratch / "audio.wav";
    WriteFontConfig(fontConfig, scratch / "fontcache");

    const fs::path frameTimesPath = scratch / "frame_times.txt";
    // Built here and applied in the child after the automation variables are cleared; setenv runs
    // in list order, so a later entry with the same name wins.
    std::vector<std::pair<std::string, std::string>> environment = {
        {"EXB_FRAMES", std::to_string(options.frames)},
        {"SDL_AUDIODRIVER", "dummy"},
        {"FONTCONFIG_FILE", fontConfig.string()},
    };
    // A headless run is told so directly; otherwise SDL gets its dummy video driver.
    if (options.headless) {
        environment.emplace_back("EXB_HEADLESS", "1");
    } else {
        environment.emplace_back("SDL_VIDEODRIVER", "dummy");
    }
    if (!options.preload.empty()) {
        environment.emplace_back("LD_PRELOAD", options.preload);
        // A sanitizer build's runtime would refuse to come after the preloaded library.
        const char* asan = std::getenv("ASAN_OPTIONS");
        // An existing ASAN_OPTIONS value is kept and the flag appended after a colon.
        environment.emplace_back("ASAN_OPTIONS", asan ? std::string(asan) + ":verify_asan_link_order=0"
                                                      : std::string("verify_asan_link_order=0"));
    }
    // Caller entries come after the base ones and can override EXB_FRAMES or the drivers, but the
    // settings added below override the caller's.
    environment.insert(environment.end(), options.environment.begin(), options.environment.end());
    if (options.recordFrameTimes) {
        environment.emplace_back("EXB_FRAME_TIMES", frameTimesPath.string());
    }
    if (!options.paced) {
        environment.emplace_back("EXB_UNPACED", "1");
    }
    if (options.trace) {
        environment.emplace_back("EXB_TRACE", tracePath.string());
    }
    if (options.seed) {
        environment.emplace_back("EXB_SEED", std::to_string(*options.seed));
    }
    if (!options.input.Empty()) {
        std::ofstream(inputPath, std::ios::binary) << options.input.Text();
        environment.emplace_back("EXB_INPUT", inputPath.string());
    }
    if (options.captureAudio) {
        environment.emplace_back("EXB_AUDIO_CAPTURE", capturePath.string());
    }
    std::string shots;
    // The list reads "frame:path" items joined by commas: screenshots 100 and 200 give
    // "100:<scratch>/shot100.png,200:<scratch>/shot200.png".
    for (long frame : options.screenshots) {
        shots += (shots.empty() ? "" : ",") + std::to_string(frame) + ":" +
                 (scratch / ("shot" + std::to_string(frame) + ".png")).string();
    }
    // The screenshot of the minimum's frame tells that the run has got that far.
    const fs::path reached = scratch / "reached.png";
    if (!options.quitOnceStandardErrorHas.empty()) {
        // Requested only when the run should quit on a message, for QuitOnceSaid to watch.
        shots += (shots.empty() ? "" : ",") + std::to_string(options.minimumFrames) + ":" + reached.string();
    }
    if (!shots.empty()) {
        environment.emplace_back("EXB_SCREENSHOT", shots);
    }

    if (options.paced) {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        // Wall-clock time in nanoseconds, taken just before the fork.
        environment.emplace_back("EXB_LAUNCH_NS", std::to_string(now.tv_sec * 1'000'000'000LL + now.tv_nsec));
    }
    // If fork fails, the run is neither waited for nor given an exit code from here.
    const pid_t child = fork();
    if (child == 0) {
        // 126 marks a child that could not be set up, 127 an execl that failed; both follow the
        // shell's codes.
        if (chdir(options.workDir.c_str()) != 0) {
            _exit(126);
        }
        // Nothing of the test's own automation settings leaks into the game.
        for (const char* name :
             {"EXB_TRACE", "EXB_SEED", "EXB_INPUT", "EXB_SCREENSHOT", "EXB_FRAMES", "EXB_UNPACED",
              "EXB_LAUNCH_NS", "EXB_AUDIO_CAPTURE", "EXB_HEADLESS", "EXB_FRAME_TIMES", "SDL_VIDEODRIVER"}) {
            unsetenv(name);
        }
        for (const auto& [name, value] : environment) {
            setenv(name.c_str(), value.c_str(), 1);
        }
        // Standard error goes to the scratch file the caller reads; standard output is discarded.
        if (std::freopen(errors.c_str(), "w", stderr) == nullptr ||
            std::freopen("/dev/null", "w", stdout) == nullptr) {
            _exit(126);
        }
        // The pending alarm survives execl, so an unhandled SIGALRM ends a stuck run.
        alarm(kRunTimeoutSeconds);
        execl(executable.c_str(), executable.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // Runs before wait4, which would otherwise block until the game ended by itself.
    if (child > 0 && !options.quitOnceStandardErrorHas.empty()) {
        QuitOnceSaid(child, errors, reached, options.quitOnceStandardErrorHas);
    }
    int status = 0;
    struct rusage usage {};
    if (child > 0 && wait4(child, &status, 0, &usage) == child) {
        // A normal exit gives its status; death by a signal gives 128 plus the signal number.
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        // ru_maxrss is in kilobytes on Linux.
        run.peakKilobytes = usage.ru_maxrss;
    }
    run.standardError = ReadFile(errors);
    // Without tracing no file exists, and the trace stays empty.
    std::ifstream in(tracePath);
    for (std::string line; std::getline(in, line);) {
        run.trace.push_back(line);
    }
    if (options.captureAudio) {
        // The samples after the 44-byte header the platform writes.
        const std::string wav = ReadFile(capturePath);
        // Samples are 16-bit little-endian; an odd trailing byte is dropped, so a 50-byte file
        // gives 3 samples.
        if (wav.size() > 44) {
            run.audio.resize((wav.size() - 44) / 2);
            for (size_t i = 0; i < run.audio.size(); ++i) {
                run.audio[i] = static_cast<int16_t>(static_cast<uint8_t>(wav[44 + i * 2]) |
                                                    static_cast<uint8_t>(wav[45 + i * 2]) << 8);
            }
        }
    }
    // "<frame> <cpu ns> <wall ns> <end ns>" per line.
    std::ifstream frameTimes(frameTimesPath);
    // Only the end time is kept; reading stops at the first record that does not parse.
    for (long long frame, cpu, wall, end; frameTimes >> frame >> cpu >> wall >> end;) {
        run.frameEndNs.push_back(end);
    }
    // A screenshot whose file was not written is left out of the map, and Screenshot then returns
    // an empty string.
    for (long frame : options.screenshots) {
        const fs::path shot = scratch / ("shot" + std::to_string(frame) + ".png");
        if (fs::exists(shot)) {
            run.screenshots[frame] = ReadFile(shot);
        }
    }
    return run;
}

namespace {

// Cursor over an in-memory PNG for the read callback.
struct PngReadSource {
    const std::string* bytes;
    size_t offset;
};

// Reading past the end calls png_error, which jumps back to ReadRgba's setjmp.
void ReadFromString(png_structp png, png_bytep out, png_size_t length) {
    auto* source = static_cast<PngReadSource*>(png_get_io_ptr(png));
    if (source->offset + length > source->bytes->size()) {
        png_error(png, "truncated");
    }
    std::memcpy(out, source->bytes->data() + source->offset, length);
    source->offset += length;
}

// Writes 8-bit RGB from 0xRRGGBB pixels at maximum compression; returns false if the file cannot
// be opened or written.
bool WritePng(const fs::path& path, const Picture& picture) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_byte> row(static_cast<size_t>(picture.width) * 3);
    // libpng errors jump here; the structs are destroyed and the file closed before failing.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height),
                 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const unsigned int pixel = picture.At(x, y);
            // Splits 0xRRGGBB into its red, green and blue bytes.
            row[static_cast<size_t>(x) * 3] = static_cast<png_byte>(pixel >> 16);
            row[static_cast<size_t>(x) * 3 + 1] = static_cast<png_byte>(pixel >> 8);
            row[static_cast<size_t>(x) * 3 + 2] = static_cast<png_byte>(pixel);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

} // namespace

namespace {

// Kept apart from the buffers it fills: libpng's error exit jumps back here, and nothing that
// owns memory lives in this frame.
bool ReadRgba(const std::string& bytes, std::vector<png_byte>& rgba, int& width, int& height) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    PngReadSource source{&bytes, 0};
    png_bytep* volatile rows = nullptr; // read after a jump back
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::free(rows);
        return false;
    }
    png_set_read_fn(png, &source, ReadFromString);
    png_read_info(png, info);
    // Whatever the file's layout, read 8-bit RGBA.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    // After these transformations every pixel is four bytes; images without alpha get 0xFF, which
    // DecodePng then drops.
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    width = static_cast<int>(png_get_image_width(png, info));
    height = static_cast<int>(png_get_image_height(png, info));
    // Each row pointer addresses width * 4 bytes inside rgba, so png_read_image fills the buffer
    // directly.
    rgba.resize(static_cast<size_t>(width) * height * 4);
    rows = static_cast<png_bytep*>(std::calloc(static_cast<size_t>(height) + 1, sizeof(png_bytep)));
    for (int y = 0; y < height; ++y) {
        rows[y] = rgba.data() + static_cast<size_t>(y) * width * 4;
    }
    png_read_image(png, rows);
    png_destroy_read_struct(&png, &info, nullptr);
    std::free(rows);
    return true;
}

} // namespace

std::optional<Picture> DecodePng(const std::string& bytes) {
    // The signature check keeps an empty or non-PNG string, such as a missing screenshot, out of
    // libpng.
    if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) != 0) {
        return std::nullopt;
    }
    std::vector<png_byte> rgba;
    Picture picture;
    if (!ReadRgba(bytes, rgba, picture.width, picture.height)) {
        return std::nullopt;
    }
    picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height);
    for (size_t i = 0; i < picture.pixels.size(); ++i) {
        // Packs red, green and blue into 0xRRGGBB; alpha is discarded.
        picture.pixels[i] = (static_cast<unsigned int>(rgba[i * 4]) << 16) |
                            (static_cast<unsigned int>(rgba[i * 4 + 1]) << 8) | rgba[i * 4 + 2];
    }
    return picture;
}

// Returns an empty string on a match and a message otherwise; tolerance applies per channel and
// allowedPixels is how many pixels may exceed it.
std::string ComparePicture(const std::string& png, const std::string& name, int tolerance,
                           int allowedPixels) {
    const std::optional<Picture> actual = DecodePng(png);
    if (!actual) {
        return "the screenshot for " + name + " is missing or not a PNG";
    }
    const fs::path expectedPath = fs::path(EXB_TEST_SOURCE_DIR) / "e2e" / "expected" / (name + ".png");
    const char* update = std::getenv("EXB_UPDATE_EXPECTED");
    // In update mode the screenshot becomes the expected image and the comparison passes.
    if (update != nullptr && std::string(update) == "1") {
        fs::create_directories(expectedPath.parent_path());
        return WritePng(expectedPath, *actual) ? std::string() : "cannot write " + expectedPath.string();
    }
    const std::optional<Picture> expected = DecodePng(ReadFile(expectedPath));
    if (!expected) {
        return expectedPath.string() + " is missing; run the test with EXB_UPDATE_EXPECTED=1 to write it";
    }
    if (expected->width != actual->width || expected->height != actual->height) {
        return name + ": size " + std::to_string(actual->width) + "x" + std::to_string(actual->height) +
               ", expected " + std::to_string(expected->width) + "x" + std::to_string(expected->height);
    }
    int differing = 0;
    int firstX = -1;
    int firstY = -1;
    for (int y = 0; y < actual->height; ++y) {
        for (int x = 0; x < actual->width; ++x) {
            const unsigned int a = actual->At(x, y);
            const unsigned int e = expected->At(x, y);
            // With tolerance 2, 0x102030 against 0x10202F passes (blue differs by 1), while
            // 0x10242F fails on green, which differs by 4; break counts a pixel once however many
            // channels fail.
            for (int shift : {16, 8, 0}) {
                const int delta =
                    static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((e >> shift) & 0xFF);
                if (delta > tolerance || delta < -tolerance) {
                    if (differing == 0) {
                        firstX = x;
                        firstY = y;
                    }
                    ++differing;
                    break;
                }
            }
        }
    }
    // Only then is the first differing pixel reported, with both colors.
    if (differing > allowedPixels) {
        char first[96];
        std::snprintf(first, sizeof first, "; first at (%d, %d): 0x%06X, expected 0x%06X", firstX, firstY,
                      actual->At(firstX, firstY), expected->At(firstX, firstY));
        return name + ": " + std::to_string(differing) + " pixels differ by more than " +
               std::to_string(tolerance) + " (allowed " + std::to_string(allowedPixels) + ")" + first;
    }
    return {};
}

} // namespace e2e
