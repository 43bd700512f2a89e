// Ogg Vorbis decoding through libvorbisfile, always handing out interleaved stereo 16-bit frames.
#pragma once

#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class OggDecoder {
public:
    ~OggDecoder();
    OggDecoder(const OggDecoder&) = delete;
    OggDecoder& operator=(const OggDecoder&) = delete;

    // Opens a file (UTF-8 path) and checks its first and last pages, which give the rate and length.
    // On failure returns null and says why in `reason`. libvorbisfile's own open, the costly part,
    // waits for the first Read or Seek (or Start), on the thread that decodes.
    static std::unique_ptr<OggDecoder> Open(const std::string& path, std::string& reason);
    // The same on a file opened to read; the decoder closes it, also on failure.
    static std::unique_ptr<OggDecoder> Open(std::FILE* file, std::string& reason);

    // libvorbisfile's open, once; false when the headers past the first page are damaged (every Read
    // then fails). The rate and length become libvorbisfile's.
    bool Start();

    int Rate() const { return rate_; }
    // Length in frames as the file states it (0 when it cannot tell).
    int64_t TotalFrames() const { return total_; }

    bool Seek(int64_t frame);
    // Up to maxFrames stereo frames into out: the number written, 0 at the end, -1 on a decoding error.
    int Read(int16_t* out, int maxFrames);

private:
    OggDecoder() = default;
    int DecodeMore();

    std::FILE* file_ = nullptr;
    OggVorbis_File vf_{};
    bool open_ = false;
    bool failed_ = false;
    int rate_ = 0;
    int64_t total_ = 0;
    // One ov_read's worth of interleaved samples not yet handed out.
    std::vector<int16_t> scratch_;
    int pendingFrames_ = 0;
    int pendingOffset_ = 0;
    int pendingChannels_ = 0;
};
