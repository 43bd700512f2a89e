#include "Sound.h"

SoundStream::SoundStream(std::unique_ptr<OggDecoder> decoder)
    : decoder_(std::move(decoder)), ring_(kRingFrames) {}

bool SoundStream::Restart(bool loop, int prefillFrames) {
    ring_.Reset();
    loop_ = loop;
    ended_.store(false, std::memory_order_release);
    if (!decoder_->Seek(0)) {
        filling_.store(false, std::memory_order_relaxed);
        ended_.store(true, std::memory_order_release);
        return false;
    }
    filling_.store(true, std::memory_order_relaxed);
    Fill(prefillFrames);
    return true;
}

void SoundStream::Fill(int maxFrames) {
    bool justSeeked = false;
    while (maxFrames > 0 && filling_.load(std::memory_order_relaxed)) {
        int span = 0;
        int16_t* out = ring_.WriteSpan(span);
        if (span == 0) return;
        if (span > maxFrames) span = maxFrames;
        const int got = decoder_->Read(out, span);
        if (got > 0) {
            ring_.Commit(got);
            maxFrames -= got;
            justSeeked = false;
            continue;
        }
        // The end (or a damaged rest of the file). A looped play goes on at its loop start, unless
        // nothing can be read from there.
        if (got == 0 && loop_ && !justSeeked) {
            const int64_t total = decoder_->TotalFrames();
            const int64_t target = loopStart_ < total ? loopStart_ : 0;
            if (decoder_->Seek(target)) {
                justSeeked = true;
                continue;
            }
        }
        filling_.store(false, std::memory_order_relaxed);
        ended_.store(true, std::memory_order_release);
        return;
    }
}
