/*
 * Produces a 44-byte PCM stereo 16-bit WAV header with zero sizes on Open, appends little-endian
 * frames on each Write while counting dataBytes_, and on Close seeks back to patch both sizes
 * before closing. Open closes any file already open, so one object can capture several files in
 * turn.
 */
#include "sound/WavCapture.h"

#include <bit>
#include <cerrno>
#include <cstring>

namespace Platform {

namespace {

constexpr uint32_t kHeaderBytes = 44;
// Caps the data so the RIFF size (36 + data) still fits in 32 bits.
constexpr uint32_t kMaxDataBytes = 0xFFFFFFFFu - kHeaderBytes;

void PutLe(uint8_t* at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

void FillHeader(uint8_t (&header)[kHeaderBytes], int rate, uint32_t dataBytes) {
    std::memcpy(header, "RIFF", 4);
    PutLe(header + 4, kHeaderBytes - 8 + dataBytes, 4);
    std::memcpy(header + 8, "WAVEfmt ", 8);
    PutLe(header + 16, 16, 4);
    PutLe(header + 20, 1, 2); // PCM
    PutLe(header + 22, 2, 2); // stereo
    PutLe(header + 24, static_cast<uint32_t>(rate), 4);
    // 4 bytes per stereo 16-bit frame, so 44100 Hz gives 176400 bytes per second.
    PutLe(header + 28, static_cast<uint32_t>(rate) * 4, 4);
    PutLe(header + 32, 4, 2);
    PutLe(header + 34, 16, 2);
    std::memcpy(header + 36, "data", 4);
    PutLe(header + 40, dataBytes, 4);
}

} // namespace

bool WavCapture::Open(const std::string& path, int rate, std::string& reason) {
    Close();
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        reason = std::strerror(errno);
        return false;
    }
    uint8_t header[kHeaderBytes];
    FillHeader(header, rate, 0);
    // The rate is kept in the header written now; Close only patches the two sizes.
    if (std::fwrite(header, 1, kHeaderBytes, file_) != kHeaderBytes) {
        reason = std::strerror(errno);
        std::fclose(file_);
        file_ = nullptr;
        return false;
    }
    dataBytes_ = 0;
    return true;
}

void WavCapture::Write(const int16_t* samples, int frames) {
    if (!file_ || frames <= 0) return;
    const uint32_t bytes = static_cast<uint32_t>(frames) * 4;
    // Compared against the remainder to avoid overflow; a write that would pass the cap is dropped
    // whole.
    if (bytes > kMaxDataBytes - dataBytes_) return;
    if constexpr (std::endian::native == std::endian::little) {
        std::fwrite(samples, 4, static_cast<size_t>(frames), file_);
    } else {
        for (int i = 0; i < frames * 2; ++i) {
            const uint8_t le[2] = {static_cast<uint8_t>(samples[i]), static_cast<uint8_t>(samples[i] >> 8)};
            std::fwrite(le, 1, 2, file_);
        }
    }
    dataBytes_ += bytes;
}

void WavCapture::Close() {
    if (!file_) return;
    uint8_t sizes[4];
    PutLe(sizes, kHeaderBytes - 8 + dataBytes_, 4);
    // Offsets 4 and 40 are where Open left the zero RIFF and data sizes.
    if (std::fseek(file_, 4, SEEK_SET) == 0) std::fwrite(sizes, 1, 4, file_);
    PutLe(sizes, dataBytes_, 4);
    if (std::fseek(file_, 40, SEEK_SET) == 0) std::fwrite(sizes, 1, 4, file_);
    std::fclose(file_);
    file_ = nullptr;
}

} // namespace Platform
