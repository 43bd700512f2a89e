// The mixed sound of a real play, captured: the recorded play through the stage sets off chains of
// explosions over the stage music, and the mix never reaches full scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e_support.h"

namespace {

using e2e::PlayThroughInput;

constexpr long kFrames = 4420; // the play reaches the ending at about frame 4390
constexpr long kFlipFrames = 44100 / 60;
constexpr const char* kStageMusic = "music/Advance of Prince-Red=Check.ogg";

// Frames in which either blast sound was started, in order.
std::vector<long> BlastFrames(const e2e::GameRun& run) {
    std::vector<long> frames;
    for (const char* path : {"music/SE/explosion01.ogg", "music/SE/explotion02.ogg"}) {
        const std::string handle = run.LoadedHandle(path);
        if (handle.empty()) continue;
        for (long frame : run.FramesOf("PlaySoundMem " + handle + " 1 1"))
            frames.push_back(frame);
    }
    std::sort(frames.begin(), frames.end());
    return frames;
}

TEST(SoundMix, ChainedExplosionsOverTheStageMusicNeverReachFullScale) {
    e2e::RunOptions options;
    options.executable = "Brisel"; // panned effects and the music's loop start
    options.frames = kFrames;
    options.input = PlayThroughInput();
    ASSERT_FALSE(options.input.Empty()) << "map/playthrough.dat is missing from the game data";
    options.captureAudio = true;
    const e2e::GameRun run = e2e::RunGame(options);
    ASSERT_EQ(run.exitCode, 0) << run.standardError;
    ASSERT_EQ(run.audio.size(), static_cast<size_t>(kFrames * kFlipFrames * 2));

    const std::vector<long> music = run.FramesOf("PlaySoundMem " + run.LoadedHandle(kStageMusic) + " 3 1");
    ASSERT_EQ(music.size(), 1u);
    // The play holds chains: blasts started within 0.8 s (one blast's length) of the one before.
    const std::vector<long> blasts = BlastFrames(run);
    int chained = 0;
    for (size_t i = 1; i < blasts.size(); ++i)
        chained += blasts[i - 1] > music[0] && blasts[i] - blasts[i - 1] <= 48;
    EXPECT_GE(chained, 3) << blasts.size() << " blasts";

    long fullScale = 0;
    int peak = 0;
    for (int16_t x : run.audio) {
        fullScale += x == 32767 || x == -32768;
        peak = std::max(peak, std::abs(static_cast<int>(x)));
    }
    EXPECT_EQ(fullScale, 0) << "peak " << peak;
    // Loud where the blasts are, so the limit was really tested, and the music sounds all along.
    EXPECT_GT(peak, 16384);
    // (until the game clear's jingle stops the music)
    const std::vector<long> jingle =
        run.FramesOf("PlaySoundMem " + run.LoadedHandle("music/SE/notion.ogg") + " 1 1");
    const long stageEnd = jingle.empty() ? kFrames : jingle[0];
    double quietest = 1e9;
    for (long second = music[0] / 60 + 1; second < stageEnd / 60; ++second) {
        double sum = 0.0;
        for (long i = second * 44100 * 2; i < (second + 1) * 44100 * 2; ++i)
            sum += double(run.audio[static_cast<size_t>(i)]) * run.audio[static_cast<size_t>(i)];
        quietest = std::min(quietest, std::sqrt(sum / (44100 * 2)));
    }
    EXPECT_GT(quietest, 300.0) << "a second of the stage without music";
}

} // namespace
