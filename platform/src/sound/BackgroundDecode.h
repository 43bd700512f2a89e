// Decodes an in-memory Ogg sound on a worker thread, so that loading goes on while it decodes. The
// mixer takes the samples once they are ready (a play that comes earlier waits for them in the mixer,
// not on the game thread); dropping the sound stops the decoding.
#pragma once

#include "sound/OggDecoder.h"
#include "support/WorkerPool.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

// The most frames one in-memory sound may hold: two minutes at 48 kHz (23 MB). A longer file is
// refused; music that long is streamed.
inline constexpr int64_t kMaxMemoryFrames = int64_t{120} * 48000;

struct DecodedSamples {
    // Interleaved stereo frames: the whole file, or what came before the damage.
    std::vector<int16_t> samples;
    int64_t frames = 0;
    // Empty when the file decoded to its end.
    std::string failure;
};

// Why a sound longer than maxFrames is not held.
std::string TooLongForMemory(int64_t maxFrames = kMaxMemoryFrames);

// Decodes to the end of the file, stopping early when cancel turns true. A file of more than maxFrames
// is refused whole: no samples, and a failure.
DecodedSamples DecodeAll(OggDecoder& decoder, const std::atomic<bool>* cancel = nullptr,
                         int64_t maxFrames = kMaxMemoryFrames);

class BackgroundDecode {
public:
    // path: the name to report a failure under.
    BackgroundDecode(std::unique_ptr<OggDecoder> decoder, std::string path);
    ~BackgroundDecode();
    BackgroundDecode(const BackgroundDecode&) = delete;
    BackgroundDecode& operator=(const BackgroundDecode&) = delete;

    const std::string& Path() const { return path_; }
    // True once Take would not wait.
    bool Ready() const;
    // Waits for the decoding to end; only once.
    DecodedSamples Take();

private:
    std::string path_;
    std::atomic<bool> cancel_{false}; // atomic: read by the decoding worker
    Job<DecodedSamples> result_;      // the mixer's bank lock (Ready, Take)
};

} // namespace Platform
