#include "sound/Sound.h"

#include "support/Diagnostics.h"

#include <algorithm>

namespace Platform {

SoundStream::SoundStream(std::unique_ptr<OggDecoder> decoder, std::string reportName)
    : decoder_(std::move(decoder)), reportName_(std::move(reportName)), ring_(kRingFrames) {
    // Also finishes libvorbisfile's open off the game thread. A play before the opening is in starts
    // when it is, from the streaming thread.
    trial_ = Job<bool>::Start([this] {
        opening_.resize(static_cast<size_t>(kOpeningFrames) * 2);
        const int got = decoder_->Read(opening_.data(), kOpeningFrames);
        openingFrames_ = got > 0 ? got : 0;
        return got >= 0;
    });
}

SoundStream::~SoundStream() {
    trial_.DropOrWait();
}

bool SoundStream::Settle(bool wait) {
    if (!trial_.Valid()) return true;
    if (!wait && !trial_.Ready()) return false;
    damaged_ = !trial_.Take();
    if (damaged_) ReportFileError(reportName_.c_str(), "damaged Ogg Vorbis data");
    return true;
}

bool SoundStream::Restart(bool loop, int prefillFrames) {
    Settle(true);
    ring_.Reset();
    loop_ = loop;
    ended_.store(false, std::memory_order_release);
    if (damaged_) {
        filling_.store(false, std::memory_order_relaxed);
        ended_.store(true, std::memory_order_release);
        return false;
    }
    if (!opening_.empty()) {
        // The first play: the opening is decoded and the decoder goes on after it.
        for (int done = 0; done < openingFrames_;) {
            int span = 0;
            int16_t* out = ring_.WriteSpan(span);
            span = std::min(span, openingFrames_ - done);
            if (span == 0) break;
            std::copy_n(opening_.data() + static_cast<size_t>(done) * 2, static_cast<size_t>(span) * 2, out);
            ring_.Commit(span);
            done += span;
        }
        prefillFrames -= openingFrames_;
        opening_ = {};
        openingFrames_ = 0;
    } else if (!decoder_->Seek(0)) {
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

} // namespace Platform
