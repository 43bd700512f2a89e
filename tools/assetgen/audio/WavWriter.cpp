/*
 * Encodes a stereo buffer as a 16-bit PCM WAV file. It builds a 44-byte RIFF header with the
 * format chunk, then interleaves the left and right samples frame by frame, all little-endian. The
 * whole file is assembled in memory and written out in one piece through OutputFile.
 */
#include "OutputFile.h"
#include "SoundFile.h"

#include "Dsp.h"

#include <cstdint>
#include <vector>

namespace {

void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// Clamps to [-1, 1] and rounds to the nearest step, so 0.5 becomes 16384 and -1 becomes -32767.
int16_t ToPcm(float x) {
    const float clamped = std::clamp(x, -1.0f, 1.0f);
    return static_cast<int16_t>(std::lround(clamped * 32767.0f));
}

} // namespace

void WriteWav16(const std::filesystem::path& path, const StereoBuffer& sound) {
    constexpr uint32_t kChannels = 2, kBytesPerSample = 2;
    const uint32_t dataBytes = static_cast<uint32_t>(sound.Frames() * kChannels * kBytesPerSample);
    std::vector<uint8_t> bytes;
    bytes.reserve(44 + dataBytes);
    bytes.insert(bytes.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size counts everything after this field: the 36 remaining header bytes plus the
    // samples.
    Put32(bytes, 36 + dataBytes);
    bytes.insert(bytes.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(bytes, 16);
    Put16(bytes, 1); // PCM
    Put16(bytes, kChannels);
    Put32(bytes, Dsp::kSampleRate);
    Put32(bytes, Dsp::kSampleRate * kChannels * kBytesPerSample);
    Put16(bytes, kChannels * kBytesPerSample);
    Put16(bytes, 16);
    bytes.insert(bytes.end(), {'d', 'a', 't', 'a'});
    Put32(bytes, dataBytes);
    for (size_t i = 0; i < sound.Frames(); ++i) {
        Put16(bytes, static_cast<uint16_t>(ToPcm(sound.left[i])));
        Put16(bytes, static_cast<uint16_t>(ToPcm(sound.right[i])));
    }
    OutputFile out(path);
    out.Write(bytes.data(), bytes.size());
    out.Close();
}
