// Shared set-up of the sound tests: the mixer pulled directly at a chosen output rate, no device.
#pragma once

#include "DxLib.h"
#include "PlatformAutomation.h"
#include "files/Files.h"
#include "sound/OggDecoder.h"
#include "sound/SoundSystem.h"
#include "TempDir.h"
#include "sound_fixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A decoder on an Ogg file, opened as the loader opens one.
inline std::unique_ptr<Platform::OggDecoder>
OpenOggDecoder(const std::string& path, Platform::OggDecoder::Access access, std::string& reason) {
    std::FILE* file = Platform::OpenDataFile(path, Platform::kMaxOggFileBytes, reason);
    return file ? Platform::OggDecoder::Open(file, access, reason) : nullptr;
}

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override { Platform::SoundSystem::InitializeForPull(44100); }
    void TearDown() override { PlatformAutomation::Reset(); }

    // Interleaved stereo output.
    static std::vector<int16_t> Pull(int frames) {
        std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
        Platform::SoundSystem::Pull(out.data(), frames);
        return out;
    }

    // A 16-bit stereo WAV at 44.1 kHz whose frame i is (left(i), right(i)).
    template <typename Left, typename Right>
    std::string StereoWav(const std::string& name, int frames, Left left, Right right) {
        std::vector<int16_t> samples;
        for (int i = 0; i < frames; ++i) {
            samples.push_back(static_cast<int16_t>(left(i)));
            samples.push_back(static_cast<int16_t>(right(i)));
        }
        const std::string path = dir.File(name);
        EXPECT_TRUE(SoundFixtures::WriteWav(path, 44100, 2, 16, samples));
        return path;
    }

    exbtest::TempDir dir;
};
