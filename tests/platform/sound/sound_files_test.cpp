// Loading sound files: WAV formats, damaged and missing files, handles, the trace and the device.
#include "sound_test_support.h"

#include "PlatformAutomation.h"
#include "sound/OggDecoder.h"

#include <vorbis/vorbisfile.h>

#include <chrono>
#include <cmath>
#include <iterator>
#include <thread>

namespace {

using Platform::OggDecoder;
using SoundFixtures::WriteBytes;
using SoundFixtures::WriteOgg;

int CountLines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

struct WavCase {
    const char* name;
    int rate;
    int channels;
    int bits;
    int outputRate;
};

class SoundWavTest : public SoundTest, public ::testing::WithParamInterface<WavCase> {};

// A 441 Hz tone must come out at 441 Hz and last as long as in the file, whatever the file's rate,
// channel count and sample size, and whatever rate the device runs at.
TEST_P(SoundWavTest, PlaysAtTheRightPitchAndLength) {
    const WavCase& c = GetParam();
    Platform::SoundSystem::InitializeForPull(c.outputRate);
    const int frames = c.rate / 4;
    std::vector<int16_t> samples;
    for (int i = 0; i < frames; ++i) {
        const auto value = static_cast<int16_t>(16000 * std::sin(2 * M_PI * 441.0 * i / c.rate));
        for (int ch = 0; ch < c.channels; ++ch)
            samples.push_back(value);
    }
    const std::string path = dir.File("tone.wav");
    ASSERT_TRUE(SoundFixtures::WriteWav(path, c.rate, c.channels, c.bits, samples));
    const int handle = LoadSoundMem(path.c_str(), 3, -1);
    ASSERT_GT(handle, 0);
    ASSERT_EQ(PlaySoundMem(handle, DX_PLAYTYPE_BACK, 1), 0);
    const int expectedFrames = c.outputRate / 4;
    std::vector<int16_t> out = Pull(expectedFrames + 200);
    EXPECT_EQ(CheckSoundMem(handle), 0);

    int lastSounding = -1;
    int rising = 0;
    for (int n = 0; n + 1 < static_cast<int>(out.size() / 2); ++n) {
        EXPECT_EQ(out[n * 2], out[n * 2 + 1]) << n;
        if (out[n * 2] != 0) lastSounding = n;
        if (out[n * 2] < 0 && out[n * 2 + 2] >= 0) ++rising;
    }
    EXPECT_NEAR(lastSounding + 1, expectedFrames, 2);
    // 441 Hz over a quarter second: 110 periods.
    EXPECT_NEAR(rising, 110, 1);
    const int peak = *std::max_element(out.begin(), out.end());
    EXPECT_NEAR(peak, 16000, c.bits == 8 ? 300 : 60);
}

INSTANTIATE_TEST_SUITE_P(Cases, SoundWavTest,
                         ::testing::Values(WavCase{"Mono22050", 22050, 1, 16, 44100},
                                           WavCase{"Stereo8Bit11025", 11025, 2, 8, 44100},
                                           WavCase{"Stereo48000", 48000, 2, 16, 44100},
                                           WavCase{"Mono44100OnA48000Device", 44100, 1, 16, 48000}),
                         [](const ::testing::TestParamInfo<WavCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(SoundTest, MonoOggIsHeardOnBothSidesAtItsOwnRate) {
    const std::string path = dir.File("mono.ogg");
    ASSERT_TRUE(WriteOgg(path, 22050, 1, SoundFixtures::Sine(22050, 1, 441, 5512)));
    for (int type : {DX_SOUNDDATATYPE_MEMNOPRESS, DX_SOUNDDATATYPE_FILE}) {
        SetCreateSoundDataType(type);
        const int handle = LoadSoundMem(path.c_str(), 3, -1);
        ASSERT_GT(handle, 0);
        PlaySoundMem(handle, DX_PLAYTYPE_BACK, 1);
        std::vector<int16_t> out = Pull(11025 + 100);
        EXPECT_EQ(CheckSoundMem(handle), 0) << type;
        int rising = 0;
        for (size_t n = 0; n + 3 < out.size(); n += 2) {
            EXPECT_EQ(out[n], out[n + 1]);
            if (out[n] < 0 && out[n + 2] >= 0) ++rising;
        }
        EXPECT_NEAR(rising, 110, 1) << type;
    }
}

// The headers are read at load; a seekable file's length comes when libvorbisfile finishes opening it
// on the thread that decodes, and an effect read from start to end never needs it.
TEST_F(SoundTest, DecoderKnowsTheRateAtOnceAndASeekableFilesLengthOnceStarted) {
    const std::string path = dir.File("tone.ogg");
    ASSERT_TRUE(WriteOgg(path, 32000, 2, SoundFixtures::Sine(32000, 2, 441, 7000)));
    for (const auto access : {OggDecoder::Access::Seekable, OggDecoder::Access::Sequential}) {
        const bool seekable = access == OggDecoder::Access::Seekable;
        std::string reason;
        std::unique_ptr<OggDecoder> decoder = OpenOggDecoder(path, access, reason);
        ASSERT_TRUE(decoder) << reason;
        EXPECT_EQ(decoder->Rate(), 32000);
        EXPECT_EQ(decoder->TotalFrames(), 0);
        ASSERT_TRUE(decoder->Start());
        EXPECT_EQ(decoder->TotalFrames(), seekable ? 7000 : 0);
        std::vector<int16_t> out(8000 * 2);
        EXPECT_EQ(decoder->Read(out.data(), 8000), 7000);
        EXPECT_EQ(decoder->Seek(0), seekable);
        if (seekable) {
            EXPECT_EQ(decoder->Read(out.data(), 8000), 7000);
        }
    }
}

// The identification header with some of its bytes replaced (offset, value, offset, value ...), its
// page's checksum made right.
template <int... OffsetsAndValues> std::string OggPatch(const std::string& ogg) {
    constexpr int bytes[] = {OffsetsAndValues...};
    static_assert(std::size(bytes) % 2 == 0);
    std::string out = ogg;
    for (size_t i = 0; i < std::size(bytes); i += 2)
        out = SoundFixtures::OggWithPageByte(out, 0, 28 + static_cast<size_t>(bytes[i]),
                                             static_cast<char>(bytes[i + 1]));
    return out;
}

struct BadFileCase {
    const char* name;
    // The file's contents; null: no file at all.
    std::string (*contents)(const std::string& goodOgg);
};

class SoundBadFileTest : public SoundTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(SoundBadFileTest, GivesMinusOneAndOneLineOnStandardError) {
    const std::string good = dir.File("good.ogg");
    ASSERT_TRUE(WriteOgg(good, 44100, 2, SoundFixtures::Sine(44100, 2, 440, 20000)));
    const std::string path = dir.File("bad file.ogg");
    if (GetParam().contents) {
        ASSERT_TRUE(WriteBytes(path, GetParam().contents(SoundFixtures::ReadBytes(good))));
    }
    for (int type : {DX_SOUNDDATATYPE_MEMNOPRESS, DX_SOUNDDATATYPE_FILE}) {
        SetCreateSoundDataType(type);
        ::testing::internal::CaptureStderr();
        const int handle = LoadSoundMem(path.c_str(), 3, -1);
        const std::string errors = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(handle, -1) << type;
        EXPECT_EQ(CountLines(errors), 1) << errors;
        EXPECT_NE(errors.find("bad file.ogg"), std::string::npos) << errors;
        EXPECT_EQ(PlaySoundMem(handle, DX_PLAYTYPE_BACK, 1), -1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SoundBadFileTest,
    ::testing::Values(
        BadFileCase{"Missing", nullptr},
        BadFileCase{"Empty", [](const std::string&) { return std::string(); }},
        BadFileCase{"Text", [](const std::string&) { return std::string("title music\n"); }},
        BadFileCase{"OggHeaderOnly", [](const std::string& ogg) { return ogg.substr(0, 60); }},
        BadFileCase{"OggMagicThenGarbage",
                    [](const std::string&) { return std::string("OggS") + std::string(4000, '\x5a'); }},
        BadFileCase{"WavMagicThenGarbage",
                    [](const std::string&) { return std::string("RIFF") + std::string(100, '\x01'); }},
        BadFileCase{"CutInsideTheFirstPage", [](const std::string& ogg) { return ogg.substr(0, 40); }},
        BadFileCase{"FirstPageChecksumWrong",
                    [](const std::string& ogg) {
                        std::string bytes = ogg;
                        bytes[40] ^= 0x10;
                        return bytes;
                    }},
        // The identification header starts at byte 28 of the first page: type, "vorbis", version (7),
        // channels (11), rate (12), bit rates, block sizes (28), framing bit (29).
        BadFileCase{"IdentificationVersion1", OggPatch<7, 1>}, BadFileCase{"NoChannels", OggPatch<11, 0>},
        BadFileCase{"RateZero", OggPatch<12, 0, 13, 0>},
        BadFileCase{"RateOverTheLimit", OggPatch<12, 0x80, 13, 0x1a, 14, 0x06>},
        BadFileCase{"LongBlockShorterThanShort", OggPatch<28, 0x8b>},
        BadFileCase{"NoFramingBit", OggPatch<29, 0>},
        // A setup header that cannot be read, under a correct checksum.
        BadFileCase{"SetupHeaderDamaged", SoundFixtures::OggDamagedSetup},
        BadFileCase{"CommentHeaderMissing",
                    [](const std::string& ogg) {
                        const size_t second = SoundFixtures::OggPageStart(ogg, 1);
                        return SoundFixtures::OggWithPageByte(
                            ogg, 1, 27 + static_cast<unsigned char>(ogg[second + 26]), 4);
                    }}),
    [](const ::testing::TestParamInfo<BadFileCase>& info) { return std::string(info.param.name); });

TEST_F(SoundTest, OggCutOffMidwayPlaysWhatItHas) {
    // Noise, so that the file has many pages and half of it still holds sound.
    std::vector<float> noise(44100 * 2);
    uint32_t seed = 1;
    for (float& sample : noise) {
        seed = seed * 1664525u + 1013904223u;
        sample = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
    }
    const std::string good = dir.File("good.ogg");
    ASSERT_TRUE(WriteOgg(good, 44100, 2, noise));
    const std::string bytes = SoundFixtures::ReadBytes(good);
    const std::string path = dir.File("cut.ogg");
    ASSERT_TRUE(WriteBytes(path, bytes.substr(0, bytes.size() / 2)));
    for (int type : {DX_SOUNDDATATYPE_MEMNOPRESS, DX_SOUNDDATATYPE_FILE}) {
        SetCreateSoundDataType(type);
        const int handle = LoadSoundMem(path.c_str(), 3, -1);
        ASSERT_GT(handle, 0);
        // Looped: the stream reaches its damaged end and must not spin there.
        ASSERT_EQ(PlaySoundMem(handle, DX_PLAYTYPE_LOOP, 1), 0);
        std::vector<int16_t> out = Pull(44100 * 2);
        EXPECT_NE(*std::max_element(out.begin(), out.end()), 0);
        StopSoundMem(handle);
    }
}

TEST_F(SoundTest, WavWhoseChunksClaimMoreThanTheFilePlaysWhatItHas) {
    const std::string path = StereoWav(
        "long.wav", 100, [](int) { return 1000; }, [](int) { return -1000; });
    std::string bytes = SoundFixtures::ReadBytes(path);
    // RIFF and data lengths of nearly 4 GB over a file of 444 bytes.
    bytes.replace(4, 4, "\xf0\xff\xff\xff");
    bytes.replace(40, 4, "\x10\xff\xff\xff");
    ASSERT_TRUE(WriteBytes(path, bytes));
    const int handle = LoadSoundMem(path.c_str());
    ASSERT_GT(handle, 0);
    PlaySoundMem(handle, DX_PLAYTYPE_BACK, 1);
    std::vector<int16_t> out = Pull(101);
    EXPECT_EQ(out[99 * 2], 1000);
    EXPECT_EQ(out[99 * 2 + 1], -1000);
    EXPECT_EQ(out[100 * 2], 0);
}

TEST_F(SoundTest, InvalidAndReleasedHandlesAreRejectedHarmlessly) {
    const std::string path = StereoWav(
        "flat.wav", 500, [](int) { return 1000; }, [](int) { return 1000; });
    const int kept = LoadSoundMem(path.c_str());
    const int released = LoadSoundMem(path.c_str());
    ASSERT_GT(kept, 0);
    ASSERT_GT(released, 0);
    ASSERT_EQ(DeleteSoundMem(released), 0);
    PlaySoundMem(kept, DX_PLAYTYPE_LOOP, 1);
    for (int handle : {-1, 0, released, released + 1000, -12345}) {
        EXPECT_EQ(PlaySoundMem(handle, DX_PLAYTYPE_BACK, 1), -1) << handle;
        EXPECT_EQ(StopSoundMem(handle), -1) << handle;
        EXPECT_EQ(CheckSoundMem(handle), -1) << handle;
        EXPECT_EQ(ChangeVolumeSoundMem(10, handle), -1) << handle;
        EXPECT_EQ(ChangePanSoundMem(10, handle), -1) << handle;
        EXPECT_EQ(SetLoopSamplePosSoundMem(10, handle), -1) << handle;
        EXPECT_EQ(DeleteSoundMem(handle), -1) << handle;
    }
    // The live sound was not disturbed.
    EXPECT_EQ(Pull(1)[0], 1000);
    EXPECT_EQ(PlaySoundMem(kept, 7, 1), -1);

    // InitSoundMem releases everything, and handles are not given out again.
    EXPECT_EQ(InitSoundMem(), 0);
    EXPECT_EQ(CheckSoundMem(kept), -1);
    EXPECT_EQ(Pull(1)[0], 0);
    const int fresh = LoadSoundMem(path.c_str());
    EXPECT_GT(fresh, 0);
    EXPECT_NE(fresh, kept);
    EXPECT_NE(fresh, released);
}

TEST_F(SoundTest, TraceListsEverySoundOperationWithItsArguments) {
    const std::string path = StereoWav(
        "t.wav", 100, [](int) { return 1; }, [](int) { return 1; });
    PlatformAutomation::SetTraceCapture(true);
    PlatformAutomation::TakeTrace();
    SetEnableXAudioFlag(1);
    SetCreateSoundDataType(0);
    const int h = LoadSoundMem(path.c_str(), 3, -1);
    const int missing = LoadSoundMem("music/none.ogg", 3, -1);
    PlaySoundMem(h, 3, 1);
    ChangeVolumeSoundMem(244, h);
    ChangePanSoundMem(-100, h);
    SetLoopSamplePosSoundMem(4562944, h);
    CheckSoundMem(h);
    StopSoundMem(h);
    PlaySoundMem(0, 1, 1);
    DeleteSoundMem(h);
    InitSoundMem(0);
    std::vector<std::string> lines = PlatformAutomation::TakeTrace();
    PlatformAutomation::SetTraceCapture(false);
    const std::string H = std::to_string(h);
    const std::vector<std::string> expected = {
        "SetEnableXAudioFlag 1",
        "SetCreateSoundDataType 0",
        "LoadSoundMem \"" + path + "\" 3 -1 -> " + H,
        "LoadSoundMem \"music/none.ogg\" 3 -1 -> " + std::to_string(missing),
        "PlaySoundMem " + H + " 3 1",
        "ChangeVolumeSoundMem 244 " + H,
        "ChangePanSoundMem -100 " + H,
        "SetLoopSamplePosSoundMem 4562944 " + H,
        "CheckSoundMem " + H + " -> 1",
        "StopSoundMem " + H,
        "PlaySoundMem 0 1 1",
        "DeleteSoundMem " + H,
        "InitSoundMem 0",
    };
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        // Each line starts with the frame number.
        const size_t space = lines[i].find(' ');
        ASSERT_NE(space, std::string::npos);
        EXPECT_EQ(lines[i].substr(space + 1), expected[i]);
    }
    EXPECT_EQ(missing, -1);
}

// In-memory Ogg sounds decode on worker threads while loading goes on: the handles and the trace stay
// in call order, and each handle plays exactly the samples its own file decodes to (the streamed play
// of the same file decodes it in order on one thread, the first time from the opening decoded at load).
// Sounds dropped mid-decode go without harm.
TEST_F(SoundTest, OggEffectsDecodedInTheBackgroundKeepHandlesTraceAndSamples) {
    std::vector<std::string> paths;
    for (int i = 0; i < 6; ++i) {
        const std::string path = dir.File("effect" + std::to_string(i) + ".ogg");
        const int frames = 3000 + 9000 * i;
        std::vector<float> samples = SoundFixtures::Sine(44100, 2, 220.0 * (i + 1), frames, 0.1 + 0.1 * i);
        // A different right channel, so that swapped or mixed-up channels show.
        for (int n = 0; n < frames; ++n)
            samples[n * 2 + 1] *= -0.5f;
        ASSERT_TRUE(WriteOgg(path, 44100, 2, samples));
        paths.push_back(path);
    }
    SetCreateSoundDataType(DX_SOUNDDATATYPE_FILE);
    std::vector<int> streamed;
    for (const std::string& path : paths)
        streamed.push_back(LoadSoundMem(path.c_str(), 3, -1));
    SetCreateSoundDataType(DX_SOUNDDATATYPE_MEMNOPRESS);
    PlatformAutomation::SetTraceCapture(true);
    PlatformAutomation::TakeTrace();
    std::vector<int> inMemory;
    for (const std::string& path : paths) {
        inMemory.push_back(LoadSoundMem(path.c_str(), 3, -1));
        // Dropped at once, and left to InitSoundMem while decoding.
        DeleteSoundMem(LoadSoundMem(path.c_str(), 3, -1));
        LoadSoundMem(path.c_str(), 3, -1);
    }
    std::vector<std::string> lines = PlatformAutomation::TakeTrace();
    PlatformAutomation::SetTraceCapture(false);
    ASSERT_EQ(lines.size(), paths.size() * 4);
    for (size_t i = 0; i < paths.size(); ++i) {
        ASSERT_GT(inMemory[i], streamed.back());
        if (i > 0) {
            EXPECT_EQ(inMemory[i], inMemory[i - 1] + 3);
        }
        const std::string& line = lines[i * 4];
        EXPECT_EQ(line.substr(line.find(' ') + 1),
                  "LoadSoundMem \"" + paths[i] + "\" 3 -1 -> " + std::to_string(inMemory[i]));
    }
    for (size_t i = 0; i < paths.size(); ++i) {
        const int frames = 3000 + 9000 * static_cast<int>(i) + 500;
        ASSERT_EQ(PlaySoundMem(streamed[i], DX_PLAYTYPE_BACK, 1), 0);
        const std::vector<int16_t> expected = Pull(frames);
        ASSERT_EQ(PlaySoundMem(inMemory[i], DX_PLAYTYPE_BACK, 1), 0);
        const std::vector<int16_t> actual = Pull(frames);
        EXPECT_NE(*std::max_element(expected.begin(), expected.end()), 0) << i;
        EXPECT_TRUE(actual == expected) << "effect " << i;
        EXPECT_EQ(CheckSoundMem(inMemory[i]), 0) << i;
        // A later play of the stream seeks back instead of taking the opening decoded at load.
        ASSERT_EQ(PlaySoundMem(streamed[i], DX_PLAYTYPE_BACK, 1), 0);
        EXPECT_TRUE(Pull(frames) == expected) << "second play of stream " << i;
    }
}

// Music played at once after its load, before the opening decoded on the worker may be in: the game
// thread does not wait for it; the play counts as playing, starts from the first frame when the opening
// comes, keeps its looping, and a stop that comes first holds.
TEST_F(SoundTest, StreamPlayedRightAfterLoadStartsWithItsOpeningOrStaysStopped) {
    const std::string path = dir.File("music.ogg");
    ASSERT_TRUE(WriteOgg(path, 44100, 2, SoundFixtures::Sine(44100, 2, 440, 20000, 0.4)));
    const std::vector<int16_t> decoded = SoundFixtures::DecodeOggStereo(path);
    ASSERT_EQ(decoded.size(), 20000u * 2);
    SetCreateSoundDataType(DX_SOUNDDATATYPE_FILE);
    for (int round = 0; round < 5; ++round) {
        const int music = LoadSoundMem(path.c_str());
        ASSERT_GT(music, 0);
        ASSERT_EQ(PlaySoundMem(music, DX_PLAYTYPE_LOOP, 1), 0);
        // Not from the top: the waiting play stays as it is.
        ASSERT_EQ(PlaySoundMem(music, DX_PLAYTYPE_BACK, 0), 0);
        EXPECT_EQ(CheckSoundMem(music), 1);
        // Past the end: looped, the file's first frames come again.
        const std::vector<int16_t> out = Pull(25000);
        EXPECT_TRUE(std::equal(decoded.begin(), decoded.end(), out.begin())) << round;
        EXPECT_TRUE(std::equal(decoded.begin(), decoded.begin() + 5000 * 2, out.begin() + 20000 * 2))
            << round;
        EXPECT_EQ(CheckSoundMem(music), 1);

        const int stopped = LoadSoundMem(path.c_str());
        ASSERT_EQ(PlaySoundMem(stopped, DX_PLAYTYPE_LOOP, 1), 0);
        ASSERT_EQ(StopSoundMem(stopped), 0);
        EXPECT_EQ(CheckSoundMem(stopped), 0);
        StopSoundMem(music);
        const std::vector<int16_t> silence = Pull(4096);
        EXPECT_EQ(*std::max_element(silence.begin(), silence.end()), 0) << round;
        EXPECT_EQ(CheckSoundMem(stopped), 0);
        DeleteSoundMem(music);
        DeleteSoundMem(stopped);
    }
}

// The real path: the dummy device's callback and the streaming thread run while the game thread plays.
TEST(SoundDeviceTest, StreamsOnTheDummyDeviceAndShutsDownCleanly) {
    exbtest::TempDir dir;
    const std::string path = dir.File("music.ogg");
    ASSERT_TRUE(WriteOgg(path, 44100, 2, SoundFixtures::Sine(44100, 2, 440, 30000)));
    ASSERT_TRUE(Platform::SoundSystem::Initialize(true));
    SetCreateSoundDataType(DX_SOUNDDATATYPE_FILE);
    const int music = LoadSoundMem(path.c_str(), 3, -1);
    SetCreateSoundDataType(DX_SOUNDDATATYPE_MEMNOPRESS);
    const int effect = LoadSoundMem(path.c_str(), 3, -1);
    ASSERT_GT(music, 0);
    ASSERT_GT(effect, 0);
    SetLoopSamplePosSoundMem(10000, music);
    ASSERT_EQ(PlaySoundMem(music, DX_PLAYTYPE_LOOP, 1), 0);
    for (int i = 0; i < 30; ++i) {
        PlaySoundMem(effect, DX_PLAYTYPE_BACK, 1);
        ChangeVolumeSoundMem(255 - i, music);
        ChangePanSoundMem(i * 8 - 120, effect);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (i % 10 == 9) PlaySoundMem(music, DX_PLAYTYPE_LOOP, 1);
    }
    // The effect (0.68 s) ends, however long its decode took; played once more and ended again, it has
    // outlasted the file since the music's last restart: the looped music sounds on past the end.
    for (int round = 0; round < 2; ++round) {
        if (round > 0) PlaySoundMem(effect, DX_PLAYTYPE_BACK, 1);
        // Polled a millisecond apart, far longer than the decode and the play take.
        for (int poll = 0; poll < 60000 && CheckSoundMem(effect) != 0; ++poll)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_EQ(CheckSoundMem(effect), 0) << "the effect never ended";
    }
    EXPECT_EQ(CheckSoundMem(music), 1);
    StopSoundMem(music);
    EXPECT_EQ(CheckSoundMem(music), 0);
    Platform::SoundSystem::Shutdown();
    EXPECT_EQ(CheckSoundMem(music), -1);
}

} // namespace
