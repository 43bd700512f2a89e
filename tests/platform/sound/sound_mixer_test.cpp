// Playing, looping, overlapping, volume and pan, heard by pulling the mixed output.
#include "sound_test_support.h"

#include "sound/Mixer.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using SoundFixtures::DecodeOggStereo;
using SoundFixtures::WriteOgg;

// A signal that never repeats within the fixture, so a wrong position cannot match by chance.
std::vector<float> Chirp(int rate, int frames) {
    std::vector<float> samples(static_cast<size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        samples[i * 2] = static_cast<float>(0.4 * std::sin(2 * M_PI * (200 + 900 * t) * t));
        samples[i * 2 + 1] = static_cast<float>(0.3 * std::sin(2 * M_PI * 523.25 * t + 1.0));
    }
    return samples;
}

struct LoopCase {
    const char* name;
    int createType;
    bool ogg;
    int loopStart;
    // Where play goes on after the last frame.
    int expectedTarget;
};

class SoundLoopTest : public SoundTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(SoundLoopTest, LoopedPlayContinuesAtLoopStartWithoutGap) {
    const LoopCase& c = GetParam();
    std::vector<int16_t> reference;
    std::string path;
    if (c.ogg) {
        path = dir.File("music.ogg");
        ASSERT_TRUE(WriteOgg(path, 44100, 2, Chirp(44100, 12000)));
        reference = DecodeOggStereo(path);
    } else {
        path = StereoWav(
            "music.wav", 3000, [](int i) { return i * 7 - 10000; }, [](int i) { return 9000 - i * 5; });
        for (int i = 0; i < 3000; ++i) {
            reference.push_back(static_cast<int16_t>(i * 7 - 10000));
            reference.push_back(static_cast<int16_t>(9000 - i * 5));
        }
    }
    const int total = static_cast<int>(reference.size() / 2);
    ASSERT_GT(total, 1000);

    SetCreateSoundDataType(c.createType);
    const int handle = LoadSoundMem(path.c_str(), 3, -1);
    ASSERT_GT(handle, 0);
    ASSERT_EQ(SetLoopSamplePosSoundMem(c.loopStart, handle), 0);
    ASSERT_EQ(PlaySoundMem(handle, DX_PLAYTYPE_LOOP, 1), 0);

    // Twice round the loop, pulled in odd-sized pieces so the seams fall anywhere.
    const int loopLength = total - c.expectedTarget;
    const int frames = total + 2 * loopLength + 17;
    std::vector<int16_t> out;
    for (int pulled = 0; pulled < frames;) {
        const int piece = std::min(frames - pulled, 777);
        std::vector<int16_t> part = Pull(piece);
        out.insert(out.end(), part.begin(), part.end());
        pulled += piece;
    }
    int mismatches = 0;
    int firstMismatch = -1;
    for (int n = 0; n < frames; ++n) {
        const int source = n < total ? n : c.expectedTarget + (n - total) % loopLength;
        if (out[n * 2] != reference[source * 2] || out[n * 2 + 1] != reference[source * 2 + 1]) {
            if (firstMismatch < 0) firstMismatch = n;
            ++mismatches;
        }
    }
    EXPECT_EQ(mismatches, 0) << "first at output frame " << firstMismatch << " of " << frames;
    EXPECT_EQ(CheckSoundMem(handle), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SoundLoopTest,
    ::testing::Values(LoopCase{"StreamedOggFromLoopStart", DX_SOUNDDATATYPE_FILE, true, 5000, 5000},
                      LoopCase{"StreamedOggFromBeginning", DX_SOUNDDATATYPE_FILE, true, 0, 0},
                      LoopCase{"StreamedOggLoopStartPastEnd", DX_SOUNDDATATYPE_FILE, true, 4562944, 0},
                      LoopCase{"MemoryOggFromLoopStart", DX_SOUNDDATATYPE_MEMNOPRESS, true, 3333, 3333},
                      LoopCase{"MemoryWavFromLoopStart", DX_SOUNDDATATYPE_MEMNOPRESS, false, 2999, 2999},
                      LoopCase{"MemoryWavLoopStartAtEnd", DX_SOUNDDATATYPE_MEMNOPRESS, false, 3000, 0}),
    [](const ::testing::TestParamInfo<LoopCase>& info) { return std::string(info.param.name); });

// A ramp whose frame i sounds i on the left and -i on the right: sums of voices are easy to read.
class SoundVoiceTest : public SoundTest {
protected:
    std::string Ramp(int frames) {
        return StereoWav(
            "ramp.wav", frames, [](int i) { return i; }, [](int i) { return -i; });
    }
};

TEST_F(SoundVoiceTest, PlayOnceEndsAndFallsSilent) {
    const int handle = LoadSoundMem(Ramp(1000).c_str(), 3, -1);
    ASSERT_GT(handle, 0);
    EXPECT_EQ(CheckSoundMem(handle), 0);
    ASSERT_EQ(PlaySoundMem(handle, DX_PLAYTYPE_BACK, 1), 0);
    EXPECT_EQ(CheckSoundMem(handle), 1);
    std::vector<int16_t> out = Pull(1200);
    EXPECT_EQ(out[500 * 2], 500);
    EXPECT_EQ(out[999 * 2 + 1], -999);
    EXPECT_EQ(out[1000 * 2], 0);
    EXPECT_EQ(CheckSoundMem(handle), 0);
}

TEST_F(SoundVoiceTest, RestartFlagRestartsASoundingBuffer) {
    const int handle = LoadSoundMem(Ramp(4000).c_str(), 1, -1);
    ASSERT_GT(handle, 0);
    PlaySoundMem(handle, DX_PLAYTYPE_BACK, 1);
    Pull(300);
    // Without the flag a sounding play goes on where it is.
    PlaySoundMem(handle, DX_PLAYTYPE_BACK, 0);
    EXPECT_EQ(Pull(1)[0], 300);
    PlaySoundMem(handle, DX_PLAYTYPE_BACK, 1);
    std::vector<int16_t> out = Pull(2);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[2], 1);
}

TEST_F(SoundVoiceTest, ThreePlaysOverlapAndAFourthRestartsTheOldest) {
    const int handle = LoadSoundMem(Ramp(4000).c_str(), 3, -1);
    ASSERT_GT(handle, 0);
    PlaySoundMem(handle, DX_PLAYTYPE_BACK, 1);
    Pull(100);
    PlaySoundMem(handle, DX_PLAYTYPE_BACK, 1);
    Pull(100);
    PlaySoundMem(handle, DX_PLAYTYPE_BACK, 1);
    // Voices at 200, 100 and 0.
    EXPECT_EQ(Pull(1)[0], 200 + 100 + 0);
    PlaySoundMem(handle, DX_PLAYTYPE_BACK, 1);
    // The one at 201 starts again; the others went on to 101 and 1.
    std::vector<int16_t> out = Pull(1);
    EXPECT_EQ(out[0], 0 + 101 + 1);
    EXPECT_EQ(out[1], -(0 + 101 + 1));
    StopSoundMem(handle);
    EXPECT_EQ(CheckSoundMem(handle), 0);
    EXPECT_EQ(Pull(1)[0], 0);
}

TEST_F(SoundVoiceTest, StreamedSoundHasOneVoiceThatRestarts) {
    const std::string path = dir.File("music.ogg");
    ASSERT_TRUE(WriteOgg(path, 44100, 2, Chirp(44100, 20000)));
    const std::vector<int16_t> reference = DecodeOggStereo(path);
    SetCreateSoundDataType(DX_SOUNDDATATYPE_FILE);
    const int handle = LoadSoundMem(path.c_str(), 3, -1);
    ASSERT_GT(handle, 0);
    PlaySoundMem(handle, DX_PLAYTYPE_LOOP, 1);
    Pull(5000);
    PlaySoundMem(handle, DX_PLAYTYPE_LOOP, 1);
    std::vector<int16_t> out = Pull(3000);
    // Only the restarted play sounds: no second copy on top.
    EXPECT_TRUE(std::equal(out.begin(), out.end(), reference.begin()));
    // A play of type 1 on a looped stream ends at the end of the file.
    PlaySoundMem(handle, DX_PLAYTYPE_BACK, 1);
    Pull(static_cast<int>(reference.size() / 2) + 10);
    EXPECT_EQ(CheckSoundMem(handle), 0);
}

class SoundLevelTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        handle = LoadSoundMem(StereoWav(
                                  "flat.wav", 2000, [](int) { return 20000; }, [](int) { return 20000; })
                                  .c_str());
        ASSERT_GT(handle, 0);
    }
    // The left and right output while the sound plays looped.
    std::pair<int, int> Level() {
        std::vector<int16_t> out = Pull(8);
        return {out[14], out[15]};
    }
    int handle = -1;
};

TEST_F(SoundLevelTest, VolumeIsFullAt255SilentAt0AndLogarithmicBetween) {
    ASSERT_EQ(PlaySoundMem(handle, DX_PLAYTYPE_LOOP, 1), 0);
    std::vector<int> levels;
    for (int volume = 0; volume <= 255; ++volume) {
        ASSERT_EQ(ChangeVolumeSoundMem(volume, handle), 0);
        const auto [left, right] = Level();
        EXPECT_EQ(left, right);
        levels.push_back(left);
    }
    EXPECT_EQ(levels[0], 0);
    EXPECT_EQ(levels[255], 20000);
    for (int volume = 1; volume <= 255; ++volume)
        EXPECT_GT(levels[volume], levels[volume - 1]) << volume;
    // Halving the volume value always takes off the same number of decibels.
    const double step = 20 * std::log10(double(levels[128]) / levels[64]);
    EXPECT_GT(step, 1.0);
    EXPECT_NEAR(20 * std::log10(double(levels[64]) / levels[32]), step, 0.05);
    EXPECT_NEAR(20 * std::log10(double(levels[32]) / levels[16]), step, 0.1);
    // Out-of-range values are taken within 0..255.
    ChangeVolumeSoundMem(300, handle);
    EXPECT_EQ(Level().first, 20000);
    ChangeVolumeSoundMem(-5, handle);
    EXPECT_EQ(Level().first, 0);
}

TEST_F(SoundLevelTest, PanBalancesBetweenTheSides) {
    struct Case {
        int pan;
        int left;
        int right;
    };
    ASSERT_EQ(PlaySoundMem(handle, DX_PLAYTYPE_LOOP, 1), 0);
    for (const Case& c :
         {Case{-255, 20000, 0}, Case{0, 20000, 20000}, Case{255, 0, 20000}, Case{-400, 20000, 0}}) {
        ASSERT_EQ(ChangePanSoundMem(c.pan, handle), 0);
        const auto [left, right] = Level();
        EXPECT_EQ(left, c.left) << c.pan;
        EXPECT_EQ(right, c.right) << c.pan;
    }
    ChangePanSoundMem(-128, handle);
    const auto [left, right] = Level();
    EXPECT_EQ(left, 20000);
    EXPECT_GT(right, 5000);
    EXPECT_LT(right, 19000);
    ChangePanSoundMem(128, handle);
    EXPECT_EQ(Level(), std::make_pair(right, left));
}

TEST_F(SoundLevelTest, LastVolumeAndPanStayOnTheHandleForLaterPlays) {
    ChangeVolumeSoundMem(100, handle);
    ChangePanSoundMem(255, handle);
    PlaySoundMem(handle, DX_PLAYTYPE_LOOP, 1);
    const auto first = Level();
    EXPECT_EQ(first.first, 0);
    EXPECT_GT(first.second, 0);
    EXPECT_LT(first.second, 20000);
    StopSoundMem(handle);
    EXPECT_EQ(Level(), std::make_pair(0, 0));
    PlaySoundMem(handle, DX_PLAYTYPE_BACK, 1);
    EXPECT_EQ(Level(), first);
}

TEST_F(SoundLevelTest, LoudMixIsLimitedUnderFullScaleInsteadOfWrapping) {
    const int other =
        LoadSoundMem(StereoWav(
                         "flat2.wav", 2000, [](int) { return 20000; }, [](int) { return -20000; })
                         .c_str());
    PlaySoundMem(handle, DX_PLAYTYPE_LOOP, 1);
    PlaySoundMem(other, DX_PLAYTYPE_LOOP, 1);
    // 40000 on the left comes down to the threshold; the right's sum, 0, stays 0.
    const auto [left, right] = Level();
    EXPECT_NEAR(left, Platform::Mixer::kLimiterThreshold, 1.0);
    EXPECT_LT(left, 32767);
    EXPECT_EQ(right, 0);
}

// The master limiter, heard through the mixed output.
class SoundLimiterTest : public SoundTest {
protected:
    // Pulls `frames` in device-sized pieces.
    static std::vector<int16_t> PullPieces(int frames) {
        std::vector<int16_t> out;
        for (int pulled = 0; pulled < frames;) {
            const int piece = std::min(frames - pulled, 1024);
            const std::vector<int16_t> part = Pull(piece);
            out.insert(out.end(), part.begin(), part.end());
            pulled += piece;
        }
        return out;
    }
    // Frame i of a sine of `hz` at `amplitude`, with the right side a quarter turn on.
    static int SineAt(int i, double hz, double amplitude, double phase = 0.0) {
        return static_cast<int>(std::lrint(amplitude * std::sin(2 * M_PI * hz * i / 44100.0 + phase)));
    }
};

TEST_F(SoundLimiterTest, MixUnderTheThresholdPassesUnchangedAlsoAfterALoudBurst) {
    constexpr int kFrames = 22050;
    // Two tones whose sum peaks near 28000, just under the threshold.
    auto a = [](int i) { return SineAt(i, 441.0, 15000.0); };
    auto b = [](int i) { return SineAt(i, 662.0, 13000.0, 1.0); };
    const int first = LoadSoundMem(StereoWav("a.wav", kFrames, a, b).c_str());
    const int second = LoadSoundMem(StereoWav("b.wav", kFrames, b, a).c_str());
    const int loud = LoadSoundMem(StereoWav(
                                      "loud.wav", 4410, [](int i) { return SineAt(i, 100.0, 30000.0); },
                                      [](int i) { return SineAt(i, 100.0, -30000.0); })
                                      .c_str());
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    ASSERT_GT(loud, 0);
    auto expectUnchanged = [&](const char* when) {
        SCOPED_TRACE(when);
        PlaySoundMem(first, DX_PLAYTYPE_BACK, 1);
        PlaySoundMem(second, DX_PLAYTYPE_BACK, 1);
        const std::vector<int16_t> out = PullPieces(kFrames);
        int worst = 0, peak = 0;
        for (int i = 0; i < kFrames; ++i) {
            const int sum = a(i) + b(i);
            worst = std::max({worst, std::abs(out[i * 2] - sum), std::abs(out[i * 2 + 1] - sum)});
            peak = std::max(peak, std::abs(sum));
        }
        EXPECT_GT(peak, 27000);
        EXPECT_LE(worst, 1);
    };
    expectUnchanged("from the start");
    // Three loud plays at once push the sum far over full scale ...
    for (int i = 0; i < 3; ++i)
        PlaySoundMem(loud, DX_PLAYTYPE_BACK, 1);
    const std::vector<int16_t> burst = PullPieces(4410);
    const int burstPeak = std::abs(*std::max_element(
        burst.begin(), burst.end(), [](int16_t x, int16_t y) { return std::abs(x) < std::abs(y); }));
    EXPECT_GT(burstPeak, 28000);
    EXPECT_LE(burstPeak, Platform::Mixer::kLimiterThreshold + 1);
    // ... and half a second later the gain is all the way back.
    PullPieces(22050);
    expectUnchanged("after the burst");
}

TEST_F(SoundLimiterTest, PileOfLoudVoicesNeverReachesFullScaleNorWraps) {
    // Chained blasts: three sounds with three voices each, started a few hundred frames apart.
    std::vector<int> handles;
    for (int s = 0; s < 3; ++s) {
        const double hz = 55.0 * (s + 1);
        handles.push_back(LoadSoundMem(StereoWav(
                                           "blast" + std::to_string(s) + ".wav", 30000,
                                           [hz](int i) { return SineAt(i, hz, 32000.0); },
                                           [hz](int i) { return -SineAt(i, hz * 1.5, 32000.0); })
                                           .c_str()));
        ASSERT_GT(handles.back(), 0);
    }
    std::vector<int16_t> out;
    for (int v = 0; v < 3; ++v) {
        for (int h : handles) {
            PlaySoundMem(h, DX_PLAYTYPE_BACK, 1);
            const std::vector<int16_t> part = PullPieces(300);
            out.insert(out.end(), part.begin(), part.end());
        }
    }
    const std::vector<int16_t> rest = PullPieces(30000);
    out.insert(out.end(), rest.begin(), rest.end());
    int peak = 0, positive = 0, negative = 0;
    for (int16_t x : out) {
        peak = std::max(peak, std::abs(static_cast<int>(x)));
        positive += x > 20000;
        negative += x < -20000;
    }
    EXPECT_LE(peak, Platform::Mixer::kLimiterThreshold + 1);
    // Loud both ways: the limiter scaled the sum, it did not squash it to one side or to silence.
    EXPECT_GT(positive, 1000);
    EXPECT_GT(negative, 1000);
}

TEST_F(SoundLimiterTest, SteadyLoudLowToneIsScaledNotDistorted) {
    // A 60 Hz tone at twice the threshold: the gain must stay put between its peaks (no pumping).
    const double amplitude = Platform::Mixer::kLimiterThreshold;
    const int tone = LoadSoundMem(StereoWav(
                                      "tone.wav", 44100, [&](int i) { return SineAt(i, 60.0, amplitude); },
                                      [&](int i) { return SineAt(i, 60.0, amplitude, 2.0); })
                                      .c_str());
    ASSERT_GT(tone, 0);
    PlaySoundMem(tone, DX_PLAYTYPE_BACK, 1);
    PlaySoundMem(tone, DX_PLAYTYPE_BACK, 1);
    const std::vector<int16_t> out = PullPieces(44100);
    // Past the first tenth of a second, the output is the sum times one gain.
    double cross = 0.0, power = 0.0;
    for (int i = 4410; i < 44100; ++i) {
        const double sum = 2.0 * SineAt(i, 60.0, amplitude);
        cross += out[i * 2] * sum;
        power += sum * sum;
    }
    const double gain = cross / power;
    EXPECT_NEAR(gain, 0.5, 0.01);
    double residual = 0.0;
    for (int i = 4410; i < 44100; ++i) {
        const double error = out[i * 2] - gain * 2.0 * SineAt(i, 60.0, amplitude);
        residual += error * error;
    }
    // Distortion under -50 dB of the tone.
    EXPECT_LT(std::sqrt(residual / (power * gain * gain)), 0.003);
}

} // namespace
