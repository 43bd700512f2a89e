// The generated music and sound effects: every file decodes at 44100 Hz, has a sensible length, sounds
// (is not silent) and never clips; the music loops without a seam both from its start and, for the
// stage and ending pieces, from the loop-start samples the game sets; the effects that warn or
// reward the player stand clear above the stage music.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kDataDir = EXB_TEST_DATA_DIR;
constexpr long kRate = 44100;

// Decoded sound as interleaved floats.
struct Pcm {
    long rate = 0;
    int channels = 0;
    std::vector<float> samples;

    size_t Frames() const { return channels ? samples.size() / static_cast<size_t>(channels) : 0; }
    float At(size_t frame, int channel) const {
        return samples[frame * static_cast<size_t>(channels) + channel];
    }
};

bool DecodeOgg(const fs::path& path, Pcm& pcm, std::string& error) {
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) {
        error = "not an Ogg Vorbis file";
        return false;
    }
    const vorbis_info* info = ov_info(&vf, -1);
    pcm.rate = info->rate;
    pcm.channels = info->channels;
    const ogg_int64_t total = ov_pcm_total(&vf, -1);
    if (total > 0) pcm.samples.reserve(static_cast<size_t>(total) * static_cast<size_t>(pcm.channels));
    int section = 0;
    for (;;) {
        float** chunk = nullptr;
        const long n = ov_read_float(&vf, &chunk, 4096, &section);
        if (n < 0) {
            error = "decode error " + std::to_string(n);
            ov_clear(&vf);
            return false;
        }
        if (n == 0) break;
        for (long i = 0; i < n; ++i)
            for (int c = 0; c < pcm.channels; ++c)
                pcm.samples.push_back(chunk[c][i]);
    }
    ov_clear(&vf);
    if (total != static_cast<ogg_int64_t>(pcm.Frames())) {
        error = "stated length " + std::to_string(total) + " differs from decoded " +
                std::to_string(pcm.Frames());
        return false;
    }
    return true;
}

uint32_t Le(const std::vector<uint8_t>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | b[at + static_cast<size_t>(i)];
    return v;
}

// Reads a canonical 16-bit PCM RIFF WAVE file, walking its chunks.
bool DecodeWav16(const fs::path& path, Pcm& pcm, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 12) != "WAVE") {
        error = "not a RIFF WAVE file";
        return false;
    }
    bool haveFormat = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string id(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4);
        const size_t size = Le(b, at + 4, 4);
        const size_t body = at + 8;
        if (body + size > b.size()) {
            // (appended in steps: GCC 12 warns falsely about the inlined concatenation)
            error = "chunk ";
            error.append(id).append(" runs past the end");
            return false;
        }
        if (id == "fmt ") {
            if (size < 16 || Le(b, body, 2) != 1 || Le(b, body + 14, 2) != 16) {
                error = "not 16-bit PCM";
                return false;
            }
            pcm.channels = static_cast<int>(Le(b, body + 2, 2));
            pcm.rate = static_cast<long>(Le(b, body + 4, 4));
            haveFormat = true;
        } else if (id == "data" && haveFormat) {
            for (size_t i = 0; i + 1 < size; i += 2)
                pcm.samples.push_back(static_cast<int16_t>(Le(b, body + i, 2)) / 32768.0f);
            return pcm.channels > 0;
        }
        at = body + size + (size & 1);
    }
    error = "no format or data chunk";
    return false;
}

bool Decode(const fs::path& path, Pcm& pcm, std::string& error) {
    return path.extension() == ".wav" ? DecodeWav16(path, pcm, error) : DecodeOgg(path, pcm, error);
}

double Rms(const Pcm& pcm, size_t from, size_t to) {
    double sum = 0.0;
    for (size_t f = from; f < to; ++f)
        for (int c = 0; c < pcm.channels; ++c)
            sum += double(pcm.At(f, c)) * pcm.At(f, c);
    return std::sqrt(sum / std::max<double>(1.0, double(to - from) * pcm.channels));
}

struct SoundCase {
    const char* path;
    double minSeconds;
    double maxSeconds;
};

// Lengths are what each event needs: blips short, the fuse clock as long as the 99-frame fuse, the
// end-screen jingles within the screens' wait, the music long enough to hold its loop start.
const SoundCase kSounds[] = {
    {"music/title.ogg", 20.0, 240.0},
    {"music/Advance of Prince-Red=Check.ogg", 4562944.0 / kRate, 300.0},
    {"music/ending.ogg", 3770550.0 / kRate, 300.0},
    {"music/SE/jump01.ogg", 0.1, 0.3},
    {"music/SE/explosion01.ogg", 0.5, 1.0},
    {"music/SE/explotion02.ogg", 0.3, 1.0},
    {"music/SE/throw.ogg", 0.1, 0.4},
    {"music/SE/damege01.wav", 0.1, 0.35},
    {"music/SE/ticktack.ogg", 1.4, 1.8},
    {"music/SE/recover01.ogg", 0.2, 0.8},
    {"music/SE/recover02.ogg", 0.2, 0.8},
    {"music/SE/up01.ogg", 0.2, 0.8},
    {"music/SE/up02.ogg", 0.2, 0.8},
    {"music/SE/up03.ogg", 0.2, 0.8},
    {"music/SE/up04.ogg", 0.2, 0.8},
    {"music/SE/babble02.ogg", 0.3, 1.0},
    {"music/SE/end.ogg", 0.7, 1.5},
    {"music/SE/gameover.ogg", 2.0, 5.0},
    {"music/SE/notion.ogg", 2.0, 5.0},
};

TEST(GeneratedSounds, EveryFileDecodesAtCdRateWithSensibleLengthAndNoClipping) {
    for (const SoundCase& s : kSounds) {
        SCOPED_TRACE(s.path);
        Pcm pcm;
        std::string error;
        ASSERT_TRUE(Decode(kDataDir / s.path, pcm, error)) << error;
        EXPECT_EQ(pcm.rate, kRate);
        EXPECT_TRUE(pcm.channels == 1 || pcm.channels == 2) << pcm.channels;
        const double seconds = double(pcm.Frames()) / kRate;
        EXPECT_GE(seconds, s.minSeconds);
        EXPECT_LE(seconds, s.maxSeconds);

        float peak = 0.0f;
        size_t clipped = 0;
        for (float x : pcm.samples) {
            peak = std::max(peak, std::fabs(x));
            if (std::fabs(x) >= 0.999f) ++clipped;
        }
        EXPECT_EQ(clipped, 0u) << "peak " << peak;
        // audible: a real peak, and not one lone click in silence
        EXPECT_GT(peak, 0.2f);
        EXPECT_GT(Rms(pcm, 0, pcm.Frames()), 0.02);
    }
}

TEST(GeneratedSounds, MusicIsLongerThanItsLoopStart) {
    // strictly longer: the game jumps back to the loop start when it reaches the end
    const std::pair<const char*, size_t> cases[] = {{"music/Advance of Prince-Red=Check.ogg", 4562944},
                                                    {"music/ending.ogg", 3770550}};
    for (const auto& [path, loopStart] : cases) {
        Pcm pcm;
        std::string error;
        ASSERT_TRUE(DecodeOgg(kDataDir / path, pcm, error)) << path << ": " << error;
        EXPECT_GT(pcm.Frames(), loopStart) << path;
    }
}

// What a listener hears when playback jumps from the file's end to `loopStart`.
void ExpectSeamless(const Pcm& pcm, size_t loopStart) {
    const size_t end = pcm.Frames();
    const size_t window = kRate / 20; // 50 ms
    ASSERT_GT(end, loopStart + 2 * window);

    // no click: the jump is no bigger than the steps the music itself takes around it
    for (int c = 0; c < pcm.channels; ++c) {
        float largestStep = 0.0f;
        for (size_t f = end - window; f + 1 < end; ++f)
            largestStep = std::max(largestStep, std::fabs(pcm.At(f + 1, c) - pcm.At(f, c)));
        for (size_t f = loopStart; f + 1 < loopStart + window; ++f)
            largestStep = std::max(largestStep, std::fabs(pcm.At(f + 1, c) - pcm.At(f, c)));
        EXPECT_LE(std::fabs(pcm.At(loopStart, c) - pcm.At(end - 1, c)), largestStep * 1.05f + 0.002f)
            << "channel " << c;
    }
    // no fade out before the jump nor fade in after it: both sides keep the level of the whole
    const size_t phrase = std::min<size_t>(kRate / 2, (end - loopStart) / 2);
    const double whole = Rms(pcm, loopStart, end);
    EXPECT_GT(Rms(pcm, end - phrase, end), whole / 3.0);
    EXPECT_GT(Rms(pcm, loopStart, loopStart + phrase), whole / 3.0);

    // the music carries on: the file's last moments are those that lead into the loop start the
    // first time through (up to the codec's small error), so the jump continues the phrase
    if (loopStart >= window) {
        double diff = 0.0, level = 0.0;
        for (size_t i = 0; i < window; ++i)
            for (int c = 0; c < pcm.channels; ++c) {
                const double a = pcm.At(end - window + i, c), b = pcm.At(loopStart - window + i, c);
                diff += (a - b) * (a - b);
                level += b * b;
            }
        EXPECT_LT(std::sqrt(diff / level), 0.25);
    }
}

TEST(GeneratedSounds, MusicLoopsWithoutASeam) {
    // Brisel returns to the stored loop start; BriselSub to the beginning. Both must be seamless.
    const std::pair<const char*, std::vector<size_t>> cases[] = {
        {"music/title.ogg", {0}},
        {"music/Advance of Prince-Red=Check.ogg", {0, 4562944}},
        {"music/ending.ogg", {0, 3770550}},
    };
    for (const auto& [path, loopStarts] : cases) {
        Pcm pcm;
        std::string error;
        ASSERT_TRUE(DecodeOgg(kDataDir / path, pcm, error)) << path << ": " << error;
        for (size_t loopStart : loopStarts) {
            SCOPED_TRACE(std::string(path) + " looping to " + std::to_string(loopStart));
            ExpectSeamless(pcm, loopStart);
        }
    }
}

TEST(GeneratedSounds, KetchupSprayLoopsWithoutASeam) {
    // the cannon's sound repeats for as long as Z is held
    Pcm pcm;
    std::string error;
    ASSERT_TRUE(DecodeOgg(kDataDir / "music/SE/babble02.ogg", pcm, error)) << error;
    ExpectSeamless(pcm, 0);
}

// Level of a stretch in dBFS: the RMS of both channels together.
double Db(double rms) {
    return 20.0 * std::log10(std::max(rms, 1e-9));
}

constexpr size_t kWindow = kRate / 20; // 50 ms

// The music's typical level: the median of its 50 ms windows.
double MedianWindowDb(const Pcm& pcm) {
    std::vector<double> levels;
    for (size_t f = 0; f + kWindow <= pcm.Frames(); f += kWindow)
        levels.push_back(Db(Rms(pcm, f, f + kWindow)));
    std::nth_element(levels.begin(), levels.begin() + static_cast<long>(levels.size() / 2), levels.end());
    return levels[levels.size() / 2];
}

// An effect's level: its loudest 50 ms window, wherever the window falls, within [from, to).
double LoudestWindowDb(const Pcm& pcm, size_t from, size_t to) {
    double loudest = -200.0;
    for (size_t f = from; f < to; f += kWindow / 10)
        loudest = std::max(loudest, Db(Rms(pcm, f, std::min(f + kWindow, pcm.Frames()))));
    return loudest;
}

// Every effect a player must hear over the stage music stands at least 6 dB above the music's median
// 50 ms level, both at full volume as the game plays them. The fuse counts by its quietest tick.
TEST(GeneratedSounds, EffectsAPlayerMustHearStandAboveTheStageMusic) {
    Pcm music;
    std::string error;
    ASSERT_TRUE(DecodeOgg(kDataDir / "music/Advance of Prince-Red=Check.ogg", music, error)) << error;
    const double musicDb = MedianWindowDb(music);
    float musicPeak = 0.0f;
    for (float x : music.samples)
        musicPeak = std::max(musicPeak, std::fabs(x));
    std::printf("stage music: median %.1f dBFS in 50 ms windows, peak %.1f dBFS\n", musicDb, Db(musicPeak));
    // well under full scale, so an effect on top has room before the limiter
    EXPECT_LT(Db(musicPeak), -5.0);

    const std::pair<const char*, int> effects[] = {
        {"music/SE/ticktack.ogg", 8}, {"music/SE/throw.ogg", 1},     {"music/SE/babble02.ogg", 1},
        {"music/SE/damege01.wav", 1}, {"music/SE/recover01.ogg", 1}, {"music/SE/recover02.ogg", 1},
        {"music/SE/up01.ogg", 1},     {"music/SE/up02.ogg", 1},      {"music/SE/up03.ogg", 1},
        {"music/SE/up04.ogg", 1},
    };
    for (const auto& [path, parts] : effects) {
        SCOPED_TRACE(path);
        Pcm pcm;
        ASSERT_TRUE(Decode(kDataDir / path, pcm, error)) << error;
        // Split into its parts (the fuse's ticks, 0.2 s apart); the quietest part counts.
        const size_t part = parts == 1 ? pcm.Frames() : static_cast<size_t>(kRate / 5);
        double level = 0.0;
        for (int i = 0; i < parts; ++i) {
            const double partDb = LoudestWindowDb(pcm, part * static_cast<size_t>(i),
                                                  std::min(pcm.Frames(), part * static_cast<size_t>(i + 1)));
            level = i == 0 ? partDb : std::min(level, partDb);
        }
        std::printf("%-24s %.1f dBFS, %+.1f dB against the music\n", path, level, level - musicDb);
        EXPECT_GE(level - musicDb, 6.0);
    }
}

// The generator stops with a message and a failing exit when a file cannot be written, and writes the
// same bytes on every run: a second run, with one file blocked, reproduces every other file exactly.
TEST(AudioGenerator, ReportsAnUnwritableFileAndIsDeterministic) {
    const fs::path generator = kDataDir.parent_path() / "tools/assetgen/audiogen";
    if (!fs::exists(generator)) GTEST_SKIP() << "no generator beside the data at " << generator;
    const fs::path out = fs::temp_directory_path() / ("audiogen_test_" + std::to_string(::getpid()));
    fs::remove_all(out);
    // a directory where the jump sound should go: no one, not even root, can write a file there
    fs::create_directories(out / "music/SE/jump01.ogg");

    const std::string command = "'" + generator.string() + "' '" + out.string() + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    const int status = ::pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << status;
    EXPECT_NE(output.find("cannot write"), std::string::npos) << output;
    EXPECT_NE(output.find("jump01.ogg"), std::string::npos) << output;

    for (const SoundCase& s : kSounds) {
        if (std::string(s.path) == "music/SE/jump01.ogg") continue;
        SCOPED_TRACE(s.path);
        std::ifstream a(kDataDir / s.path, std::ios::binary), b(out / s.path, std::ios::binary);
        const std::string first((std::istreambuf_iterator<char>(a)), std::istreambuf_iterator<char>());
        const std::string second((std::istreambuf_iterator<char>(b)), std::istreambuf_iterator<char>());
        EXPECT_FALSE(second.empty());
        EXPECT_TRUE(first == second) << "differs from the build's copy";
    }
    fs::remove_all(out);
}

} // namespace
