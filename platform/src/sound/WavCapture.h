// Writes the mixed output into a 16-bit stereo WAV file as it is made. The sizes in the header are
// filled in by Close; a file cut short by a crash still holds its samples after a header that says 0.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace Platform {

class WavCapture {
public:
    WavCapture() = default;
    WavCapture(const WavCapture&) = delete;
    WavCapture& operator=(const WavCapture&) = delete;
    ~WavCapture() { Close(); }

    // False (with errno's reason in `reason`) when the file cannot be created.
    bool Open(const std::string& path, int rate, std::string& reason);
    bool IsOpen() const { return file_ != nullptr; }
    // Interleaved stereo frames. Frames past what a WAV file can hold (4 GiB) are dropped.
    void Write(const int16_t* samples, int frames);
    // Completes the header and closes the file.
    void Close();

private:
    std::FILE* file_ = nullptr;
    uint32_t dataBytes_ = 0;
};

} // namespace Platform
