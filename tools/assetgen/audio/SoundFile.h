// Writing sounds to disk. Both writers throw std::runtime_error naming the file when it cannot be written.
#pragma once

#include "StereoBuffer.h"

#include <cstdint>
#include <filesystem>

// Ogg Vorbis, 44100 Hz stereo, `passes` copies of the buffer back to back. A fixed stream serial keeps
// the bytes the same on every run.
void WriteOggVorbis(const std::filesystem::path& path, const StereoBuffer& pass, int passes, float quality,
                    uint32_t serial);

// RIFF WAVE, 16-bit PCM, 44100 Hz stereo.
void WriteWav16(const std::filesystem::path& path, const StereoBuffer& sound);
