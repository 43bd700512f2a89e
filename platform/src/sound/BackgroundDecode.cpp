#include "sound/BackgroundDecode.h"

#include <algorithm>
#include <string>

namespace Platform {

std::string TooLongForMemory(int64_t maxFrames) {
    return "longer than " + std::to_string(maxFrames) + " frames, too long to hold in memory";
}

DecodedSamples DecodeAll(OggDecoder& decoder, const std::atomic<bool>* cancel, int64_t maxFrames) {
    constexpr int kBlockFrames = 4096;
    DecodedSamples out;
    int64_t frames = 0;
    for (;;) {
        if (cancel && cancel->load(std::memory_order_relaxed)) break;
        // The room grows by doubling, but never past what the cap allows.
        const size_t needed = static_cast<size_t>(frames + kBlockFrames) * 2;
        if (needed > out.samples.capacity())
            out.samples.reserve(std::min(std::max(needed, out.samples.capacity() * 2),
                                         static_cast<size_t>(maxFrames + kBlockFrames) * 2));
        out.samples.resize(needed);
        const int got = decoder.Read(out.samples.data() + frames * 2, kBlockFrames);
        if (got < 0) {
            out.failure = "damaged Ogg Vorbis data";
            break;
        }
        if (got == 0) break;
        frames += got;
        if (frames > maxFrames) {
            out.failure = TooLongForMemory(maxFrames);
            frames = 0;
            break;
        }
    }
    out.samples.resize(static_cast<size_t>(frames) * 2);
    // What doubling left unused beyond a block goes back (for nearly every effect: a copy on the
    // worker).
    if (out.samples.capacity() - out.samples.size() > static_cast<size_t>(kBlockFrames) * 2)
        out.samples.shrink_to_fit();
    out.frames = frames;
    return out;
}

BackgroundDecode::BackgroundDecode(std::unique_ptr<OggDecoder> decoder, std::string path)
    : path_(std::move(path)) {
    // Shared so that the job can be copied; only the job holds it.
    result_ =
        Job<DecodedSamples>::Start([this, owned = std::shared_ptr<OggDecoder>(std::move(decoder))]() mutable {
            DecodedSamples samples = DecodeAll(*owned, &cancel_);
            // Closed here: the thread taking the samples (under the mixer's lock) does not free the decoder.
            owned.reset();
            return samples;
        });
}

bool BackgroundDecode::Ready() const {
    return result_.Ready();
}

BackgroundDecode::~BackgroundDecode() {
    // A decoding not yet begun never begins; one under way stops at its next block.
    cancel_.store(true, std::memory_order_relaxed);
    result_.DropOrWait();
}

DecodedSamples BackgroundDecode::Take() {
    return result_.Take();
}

} // namespace Platform
