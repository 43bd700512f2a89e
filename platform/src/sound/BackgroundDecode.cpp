#include "BackgroundDecode.h"

#include <algorithm>
#include <string>

DecodedSamples DecodeAll(OggDecoder& decoder, const std::atomic<bool>* cancel, int64_t maxFrames) {
    constexpr int kBlockFrames = 4096;
    DecodedSamples out;
    // libvorbisfile's open first, so that its length sizes the buffer; a failure shows at the Read,
    // and then nothing is set aside for the length the first and last pages claimed.
    const bool started = decoder.Start();
    // The stated length only sizes the first allocation; a damaged header cannot make it huge. Room
    // for one block more, so the last read does not move everything.
    const int64_t expected = started ? std::clamp<int64_t>(decoder.TotalFrames(), 0, maxFrames) : 0;
    out.samples.reserve(static_cast<size_t>(expected + kBlockFrames) * 2);
    int64_t frames = 0;
    for (;;) {
        if (cancel && cancel->load(std::memory_order_relaxed)) break;
        out.samples.resize(static_cast<size_t>(frames + kBlockFrames) * 2);
        const int got = decoder.Read(out.samples.data() + frames * 2, kBlockFrames);
        if (got < 0) {
            out.failure = "damaged Ogg Vorbis data";
            break;
        }
        if (got == 0) break;
        frames += got;
        if (frames > maxFrames) {
            // The stated length was wrong: the file holds more than a sound in memory may.
            out.failure = "longer than " + std::to_string(maxFrames) + " frames, too long to hold in memory";
            frames = 0;
            break;
        }
    }
    out.samples.resize(static_cast<size_t>(frames) * 2);
    // A stated length far off the real one leaves much unused room; the usual block of slack stays.
    if (out.samples.capacity() - out.samples.size() >
        static_cast<size_t>(kBlockFrames) * 2 + out.samples.size() / 8)
        out.samples.shrink_to_fit();
    out.frames = frames;
    out.rate = decoder.Rate();
    return out;
}

BackgroundDecode::BackgroundDecode(std::unique_ptr<OggDecoder> decoder, std::string path)
    : path_(std::move(path)) {
    // Shared so that the job can be copied; only the job holds it.
    result_ = Platform::Job<DecodedSamples>::Start(
        [this, owned = std::shared_ptr<OggDecoder>(std::move(decoder))]() mutable {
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
