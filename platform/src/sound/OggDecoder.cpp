#include "sound/OggDecoder.h"

#include <SDL_endian.h>

#include <cstring>

namespace Platform {

namespace {

constexpr int kScratchBytes = 32768;
// A few holes in a damaged file are skipped; a file that is nothing but holes ends.
constexpr int kMaxHoles = 64;

size_t ReadCallback(void* buffer, size_t size, size_t count, void* source) {
    return std::fread(buffer, size, count, static_cast<std::FILE*>(source));
}

int SeekCallback(void* source, ogg_int64_t offset, int whence) {
    return fseeko(static_cast<std::FILE*>(source), static_cast<off_t>(offset), whence);
}

long TellCallback(void* source) {
    return static_cast<long>(ftello(static_cast<std::FILE*>(source)));
}

// Vorbis channel order puts the right front channel second in 2 and 4 channels, third otherwise.
int RightChannel(int channels) {
    if (channels == 1) return 0;
    if (channels == 2 || channels == 4) return 1;
    return 2;
}

} // namespace

OggDecoder::~OggDecoder() {
    if (tested_) ov_clear(&vf_);
    if (file_) std::fclose(file_);
}

std::unique_ptr<OggDecoder> OggDecoder::Open(std::FILE* file, Access access, std::string& reason) {
    std::unique_ptr<OggDecoder> decoder(new OggDecoder());
    decoder->file_ = file;
    // We close the file ourselves, so no close callback; without a seek callback libvorbisfile takes
    // the file as a stream.
    const ov_callbacks callbacks = {ReadCallback, access == Access::Seekable ? SeekCallback : nullptr,
                                    nullptr, TellCallback};
    const int result = ov_test_callbacks(file, &decoder->vf_, nullptr, 0, callbacks);
    if (result != 0) {
        reason = result == OV_ENOTVORBIS ? "not an Ogg Vorbis file" : "damaged Ogg Vorbis headers";
        return nullptr;
    }
    decoder->tested_ = true;
    const vorbis_info* info = ov_info(&decoder->vf_, -1);
    if (!info || info->rate <= 0 || info->rate > 384000 || info->channels < 1) {
        reason = "unsupported Ogg Vorbis sample rate or channels";
        return nullptr;
    }
    decoder->rate_ = static_cast<int>(info->rate);
    return decoder;
}

bool OggDecoder::Start() {
    if (started_ || failed_) return started_;
    failed_ = true;
    // On failure libvorbisfile clears vf_ itself; clearing it again in the destructor does nothing.
    if (ov_test_open(&vf_) != 0) return false;
    failed_ = false;
    started_ = true;
    if (ov_seekable(&vf_)) {
        const ogg_int64_t total = ov_pcm_total(&vf_, -1);
        total_ = total > 0 ? total : 0;
    }
    scratch_.resize(kScratchBytes / 2);
    return true;
}

bool OggDecoder::Seek(int64_t frame) {
    pendingFrames_ = 0;
    if (!Start()) return false;
    // A seek starts the decoding afresh, also after an error.
    broken_ = ov_pcm_seek(&vf_, frame) != 0;
    return !broken_;
}

int OggDecoder::DecodeMore() {
    // After an error libvorbis is not decoded from again until a seek starts it afresh: on some damaged
    // files it then divides by zero.
    if (broken_) return -1;
    for (int holes = 0; holes < kMaxHoles; ++holes) {
        int link = 0;
        const long bytes = ov_read(&vf_, reinterpret_cast<char*>(scratch_.data()), kScratchBytes,
                                   SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0, 2, 1, &link);
        if (bytes == OV_HOLE) continue;
        if (bytes == 0) return 0;
        const vorbis_info* info = bytes > 0 ? ov_info(&vf_, link) : nullptr;
        if (!info || info->channels < 1) break;
        pendingChannels_ = info->channels;
        pendingFrames_ = static_cast<int>(bytes / (2 * info->channels));
        pendingOffset_ = 0;
        if (pendingFrames_ > 0) return pendingFrames_;
    }
    broken_ = true;
    return -1;
}

int OggDecoder::Read(int16_t* out, int maxFrames) {
    if (!Start()) return -1;
    int done = 0;
    while (done < maxFrames) {
        if (pendingFrames_ == 0) {
            const int got = DecodeMore();
            if (got < 0) return done > 0 ? done : -1;
            if (got == 0) break;
        }
        const int count = pendingFrames_ < maxFrames - done ? pendingFrames_ : maxFrames - done;
        const int channels = pendingChannels_;
        const int right = RightChannel(channels);
        const int16_t* src = scratch_.data() + static_cast<size_t>(pendingOffset_) * channels;
        int16_t* dst = out + static_cast<size_t>(done) * 2;
        for (int i = 0; i < count; ++i) {
            dst[2 * i] = src[0];
            dst[2 * i + 1] = src[right];
            src += channels;
        }
        pendingOffset_ += count;
        pendingFrames_ -= count;
        done += count;
    }
    return done;
}

} // namespace Platform
