// Cost of the sound mixer: one streamed music and eight effects at 44.1 kHz stereo, decoded and mixed
// in device-sized buffers. "core_pct" is the share of one core that real-time playback takes.
#include "DxLib.h"
#include "sound/SoundSystem.h"
#include "TempDir.h"
#include "sound_fixtures.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <ctime>
#include <vector>

namespace {

// Mono and stereo files share this rate; the mix pulls 1024 frames per call.
constexpr int kRate = 44100;
constexpr int kBufferFrames = 1024;

// Interleaved stereo: a 220 Hz tone on the left, 330 Hz on the right, at 0.3 amplitude, with noise
// of at most 0.05 added on one side and subtracted on the other.
std::vector<float> Music(int frames) {
    std::vector<float> samples(static_cast<size_t>(frames) * 2);
    uint32_t seed = 7;
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // A fixed seed in a linear congruential generator makes the same music every run.
        seed = seed * 1664525u + 1013904223u;
        const float noise = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
        samples[i * 2] = static_cast<float>(0.3 * std::sin(2 * M_PI * 220 * t) + 0.1 * noise);
        samples[i * 2 + 1] = static_cast<float>(0.3 * std::sin(2 * M_PI * 330 * t) - 0.1 * noise);
    }
    return samples;
}

// Thread CPU time counts only the pulling thread.
double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void Run(benchmark::State& state, bool withMusic, int effects) {
    exbtest::TempDir dir;
    const std::string musicPath = dir.File("music.ogg");
    const std::string effectPath = dir.File("effect.ogg");
    // Six seconds of music and a half-second 660 Hz mono effect, so both keep looping during a
    // run.
    SoundFixtures::WriteOgg(musicPath, kRate, 2, Music(kRate * 6));
    SoundFixtures::WriteOgg(effectPath, kRate, 1, SoundFixtures::Sine(kRate, 1, 660, kRate / 2));

    Platform::SoundSystem::InitializeForPull(kRate);
    if (withMusic) {
        SetCreateSoundDataType(DX_SOUNDDATATYPE_FILE);
        const int music = LoadSoundMem(musicPath.c_str(), 3, -1);
        // The loop goes back to one second in, not to the start.
        SetLoopSamplePosSoundMem(kRate, music);
        PlaySoundMem(music, DX_PLAYTYPE_LOOP, 1);
    }
    SetCreateSoundDataType(DX_SOUNDDATATYPE_MEMNOPRESS);
    // Eight effects sounding all the time, panned and at part volume like the stage's.
    for (int i = 0; i < effects; ++i) {
        const int effect = LoadSoundMem(effectPath.c_str(), 3, -1);
        ChangeVolumeSoundMem(200, effect);
        // Pans spread from -210 to 210 in steps of 60 across eight effects.
        ChangePanSoundMem(i * 60 - 210, effect);
        PlaySoundMem(effect, DX_PLAYTYPE_LOOP, 1);
    }
    std::vector<int16_t> out(kBufferFrames * 2);
    const double start = ThreadCpuSeconds();
    for (auto _ : state) {
        // Decoding and mixing run on this thread, with no device involved.
        Platform::SoundSystem::Pull(out.data(), kBufferFrames);
        benchmark::DoNotOptimize(out.data());
    }
    const double cpuSeconds = ThreadCpuSeconds() - start;
    // Each iteration is 1024 / 44100 ≈ 23.2 ms of sound, so 1 ms of CPU per buffer reads as about
    // 4.3%.
    const double audioSeconds = static_cast<double>(state.iterations()) * kBufferFrames / kRate;
    state.counters["core_pct"] = 100.0 * cpuSeconds / audioSeconds;
    // Releases every loaded sound before the next benchmark loads its own.
    InitSoundMem();
}

void BM_MusicAndEightEffects(benchmark::State& state) {
    Run(state, true, 8);
}
void BM_MusicOnly(benchmark::State& state) {
    Run(state, true, 0);
}
void BM_EightEffectsOnly(benchmark::State& state) {
    Run(state, false, 8);
}

} // namespace

BENCHMARK(BM_MusicAndEightEffects);
BENCHMARK(BM_MusicOnly);
BENCHMARK(BM_EightEffectsOnly);
BENCHMARK_MAIN();
