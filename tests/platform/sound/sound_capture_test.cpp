// The audio capture: a headless, unpaced run writes its mixed sound to a WAV file, 1/60 s per flip.
#include "platform_test_support.h"
#include "sound_fixtures.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// At 44100 Hz a flip is exactly 44100 / 60 = 735 stereo frames, so each ScreenFlip adds 1470 int16
// samples, or 2940 bytes, to the capture.
constexpr int kFlipFrames = 44100 / 60;

// Reads an unsigned little-endian value of `bytes` bytes at `at`, folding from the highest byte
// down; for example, bytes 44 AC 00 00 give 0xAC44 = 44100. Nothing is bounds-checked, so callers
// keep at + bytes within b.
uint32_t Le(const std::string& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<uint8_t>(b[at + static_cast<size_t>(i)]);
    return v;
}

// The samples of a capture, after checking its header says what they are.
std::vector<int16_t> ReadCapture(const std::string& path) {
    const std::string b = SoundFixtures::ReadBytes(path);
    EXPECT_GE(b.size(), 44u);
    // The EXPECT above only records a short file; returning here keeps the header reads below,
    // which reach byte 43, inside the string.
    if (b.size() < 44) return {};
    EXPECT_EQ(b.substr(0, 4), "RIFF");
    // The RIFF size counts everything after its own 8 bytes, so it matches the file length only
    // once the capture has been finished.
    EXPECT_EQ(Le(b, 4, 4), b.size() - 8);
    EXPECT_EQ(b.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(Le(b, 20, 2), 1u); // PCM
    EXPECT_EQ(Le(b, 22, 2), 2u); // stereo
    EXPECT_EQ(Le(b, 24, 4), 44100u);
    EXPECT_EQ(Le(b, 34, 2), 16u);
    EXPECT_EQ(b.substr(36, 4), "data");
    // The data chunk must directly follow a 44-byte header and run to the end of the file.
    EXPECT_EQ(Le(b, 40, 4), b.size() - 44);
    std::vector<int16_t> samples((b.size() - 44) / 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(Le(b, 44 + i * 2, 2));
    return samples;
}

class AudioCapture : public PlatformTesting::PlatformTest {
protected:
    void SetUp() override {
        startInSetUp_ = false;
        PlatformTest::SetUp();
    }
    void TearDown() override {
        // The second test sets this variable; clearing it here keeps it from turning capture on in
        // later tests, even when that test stops early.
        unsetenv("EXB_AUDIO_CAPTURE");
        PlatformTest::TearDown();
    }
    void StartCapturing(const std::string& path) {
        PlatformAutomation::Reset();
        PlatformAutomation::SetHeadless(true);
        PlatformAutomation::SetUnpaced(true);
        PlatformAutomation::SetAudioCapture(path);
        Start();
    }
    static void Flip(int times) {
        for (int i = 0; i < times; ++i)
            ScreenFlip();
    }
};

// For F in {0, 1, 7} the ramp must start at sample F * 735 * 2. For F = 7 that is 10290, and every
// sample before it and after the 4000 ramp samples must be 0.
TEST_F(AudioCapture, SoundPlayedAfterFFlipsStartsAtSampleFTimes735) {
    // A ramp that is never 0, so its first frame shows exactly where it starts.
    constexpr int kLength = 2000;
    std::vector<int16_t> ramp;
    for (int i = 0; i < kLength; ++i) {
        ramp.push_back(static_cast<int16_t>(1000 + i));
        ramp.push_back(static_cast<int16_t>(-1000 - i));
    }
    const std::string sound = dir_.File("ramp.wav");
    ASSERT_TRUE(SoundFixtures::WriteWav(sound, 44100, 2, 16, ramp));
    for (int startFlip : {0, 1, 7}) {
        SCOPED_TRACE("played after " + std::to_string(startFlip) + " flips");
        const std::string capture = dir_.File("capture" + std::to_string(startFlip) + ".wav");
        StartCapturing(capture);
        const int handle = LoadSoundMem(sound.c_str());
        ASSERT_GT(handle, 0);
        Flip(startFlip);
        ASSERT_EQ(PlaySoundMem(handle, DX_PLAYTYPE_BACK, 1), 0);
        Flip(5);
        // Read before DxLib_End, so the count covers every flip that wrote audio.
        const long flips = PlatformAutomation::GetFlipCount();
        DxLib_End();

        const std::vector<int16_t> samples = ReadCapture(capture);
        // For F = 7 there are 12 flips, giving 17640 samples. The five flips after the play give
        // 3675 frames, enough for the 2000-frame ramp in every case.
        ASSERT_EQ(samples.size(), static_cast<size_t>(flips) * kFlipFrames * 2);
        const size_t start = static_cast<size_t>(startFlip) * kFlipFrames * 2;
        for (size_t i = 0; i < start; ++i)
            ASSERT_EQ(samples[i], 0) << "sample " << i;
        for (size_t i = 0; i < ramp.size(); ++i)
            ASSERT_EQ(samples[start + i], ramp[i]) << "sample " << start + i;
        for (size_t i = start + ramp.size(); i < samples.size(); ++i)
            ASSERT_EQ(samples[i], 0) << "sample " << i;
    }
}

// The same script run twice, once set up through the API and once through the environment, must
// give byte-identical files.
TEST_F(AudioCapture, SameRunCapturesTheSameSamples) {
    // Streamed music and overlapping in-memory effects, as the game plays them.
    const std::string music = dir_.File("music.ogg"), effect = dir_.File("effect.ogg");
    ASSERT_TRUE(SoundFixtures::WriteOgg(music, 44100, 2, SoundFixtures::Sine(44100, 2, 330.0, 44100, 0.4)));
    ASSERT_TRUE(SoundFixtures::WriteOgg(effect, 44100, 1, SoundFixtures::Sine(44100, 1, 880.0, 9000, 0.6)));
    std::string captures[2];
    for (int run = 0; run < 2; ++run) {
        const std::string path = dir_.File("run" + std::to_string(run) + ".wav");
        // The second run is set from the environment, as the game's runs are.
        if (run == 0) {
            StartCapturing(path);
        } else {
            PlatformAutomation::Reset();
            PlatformAutomation::SetHeadless(true);
            PlatformAutomation::SetUnpaced(true);
            setenv("EXB_AUDIO_CAPTURE", path.c_str(), 1);
            Start();
        }
        SetCreateSoundDataType(DX_SOUNDDATATYPE_FILE);
        const int musicHandle = LoadSoundMem(music.c_str(), 3, -1);
        SetCreateSoundDataType(DX_SOUNDDATATYPE_MEMNOPRESS);
        const int effectHandle = LoadSoundMem(effect.c_str(), 3, -1);
        ASSERT_GT(musicHandle, 0);
        ASSERT_GT(effectHandle, 0);
        SetLoopSamplePosSoundMem(10000, musicHandle);
        PlaySoundMem(musicHandle, DX_PLAYTYPE_LOOP, 1);
        for (int frame = 0; frame < 150; ++frame) {
            // Effects are played on frames 4, 13, ... 148, 17 plays in all, with the pan rising
            // from -188 to 244.
            if (frame % 9 == 4) {
                ChangePanSoundMem(frame * 3 - 200, effectHandle);
                PlaySoundMem(effectHandle, DX_PLAYTYPE_BACK, 1);
            }
            ScreenFlip();
        }
        DxLib_End();
        captures[run] = SoundFixtures::ReadBytes(path);
    }
    // 150 flips times 735 frames times 4 bytes, plus the 44-byte header, comes to 441044 bytes.
    ASSERT_EQ(captures[0].size(), 44u + 150u * kFlipFrames * 4);
    EXPECT_TRUE(captures[0] == captures[1]);
    // Not trivially equal: the capture holds the music (past its first pass, so it looped).
    const std::vector<int16_t> samples = ReadCapture(dir_.File("run0.wav"));
    int loudAtEnd = 0;
    // The last 1000 frames fall near 3.4 s, past the one-second music. A peak above 8000 from its
    // 0.4 amplitude shows it looped.
    for (size_t i = samples.size() - 2000; i < samples.size(); ++i)
        loudAtEnd = std::max(loudAtEnd, std::abs(static_cast<int>(samples[i])));
    EXPECT_GT(loudAtEnd, 8000);
}

// The folder does not exist, so the capture file cannot be opened. The path and "audio capture"
// must still appear on standard error, and the flip must still be counted.
TEST_F(AudioCapture, UnwritablePathIsReportedAndTheRunGoesOn) {
    const std::string path = dir_.File("no such folder/capture.wav");
    ::testing::internal::CaptureStderr();
    StartCapturing(path);
    ScreenFlip();
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find(path), std::string::npos) << errors;
    EXPECT_NE(errors.find("audio capture"), std::string::npos) << errors;
    EXPECT_EQ(PlatformAutomation::GetFlipCount(), 1);
}

} // namespace
