// Ogg Vorbis decoding through libvorbisfile, always handing out interleaved stereo 16-bit frames.
#pragma once

#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

// Used by one thread at a time: the worker decoding it, then whoever holds the mixer's bank lock.
class OggDecoder {
public:
    // Sequential: read once from start to end (an effect decoded into memory); libvorbisfile then never
    // searches the file for its links. Seekable: played again and looped (streamed music).
    enum class Access { Sequential, Seekable };

    ~OggDecoder();
    OggDecoder(const OggDecoder&) = delete;
    OggDecoder& operator=(const OggDecoder&) = delete;

    // Reads the headers of a file opened to read with libvorbisfile's partial open (ov_test), which gives
    // the rate. Null with the reason when the file is not Ogg Vorbis or its headers are damaged. The rest
    // of the open waits for Start, on the thread that decodes. The decoder closes the file, also on
    // failure.
    static std::unique_ptr<OggDecoder> Open(std::FILE* file, Access access, std::string& reason);

    // Completes the open, once (a seekable file's links and length are found here); false when that
    // fails, and every Read then fails too.
    bool Start();

    int Rate() const { return rate_; }
    // The length libvorbisfile gives a seekable file once started; 0 before, and for a sequential one.
    int64_t TotalFrames() const { return total_; }

    bool Seek(int64_t frame);
    // Up to maxFrames stereo frames into out: the number written, 0 at the end, -1 on a decoding error.
    int Read(int16_t* out, int maxFrames);

private:
    OggDecoder() = default;
    int DecodeMore();

    std::FILE* file_ = nullptr;
    OggVorbis_File vf_{};
    bool tested_ = false; // ov_test succeeded: vf_ holds what ov_clear frees
    bool started_ = false;
    bool failed_ = false;
    bool broken_ = false; // ov_read reported an error: no more reads until a seek
    int rate_ = 0;
    int64_t total_ = 0;
    // One ov_read's worth of interleaved samples not yet handed out.
    std::vector<int16_t> scratch_;
    int pendingFrames_ = 0;
    int pendingOffset_ = 0;
    int pendingChannels_ = 0;
};

} // namespace Platform
