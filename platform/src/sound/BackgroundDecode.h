// Decodes an in-memory Ogg sound on a worker thread, so that loading goes on while it decodes. The
// game thread takes the samples when it first needs them (a play) and waits only if they are not
// ready yet; dropping the sound stops the decoding.
#pragma once

#include "OggDecoder.h"

#include <atomic>
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

struct DecodedSamples {
    // Interleaved stereo frames: the whole file, or what came before the damage.
    std::vector<int16_t> samples;
    int64_t frames = 0;
    // Empty when the file decoded to its end.
    std::string failure;
};

// Decodes to the end of the file, stopping early when cancel turns true.
DecodedSamples DecodeAll(OggDecoder& decoder, const std::atomic<bool>* cancel = nullptr);

class BackgroundDecode {
public:
    // path: the name to report a failure under.
    BackgroundDecode(std::unique_ptr<OggDecoder> decoder, std::string path);
    ~BackgroundDecode();
    BackgroundDecode(const BackgroundDecode&) = delete;
    BackgroundDecode& operator=(const BackgroundDecode&) = delete;

    const std::string& Path() const { return path_; }
    // Waits for the decoding to end; only once.
    DecodedSamples Take();

private:
    std::string path_;
    std::atomic<bool> cancel_{false};
    std::future<DecodedSamples> result_;
};
