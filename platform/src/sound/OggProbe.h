// What a load learns of an Ogg Vorbis file from its first and last pages, without libvorbisfile: the
// first page's identification header (the rate, and whether libvorbisfile would take the stream at
// all) and the length, from the last page's granule position less the first audio page's. The headers'
// other checks, the codebooks' decoding tables and libvorbisfile's search of the file are left to the
// thread that decodes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

struct OggFacts {
    int rate = 0;
    int channels = 0;
    // As ov_pcm_total reports it for a single-stream file; 0 when the end cannot tell (a chained or
    // cut file: the decoding finds the real length).
    int64_t totalFrames = 0;
    uint32_t serial = 0;
    // The short and long block sizes.
    int blockSize[2] = {};
};

namespace OggProbe {

// The largest an Ogg page can be: its header, 255 lacing values and 255 segments of 255 bytes.
inline constexpr size_t kMaxPageBytes = 27 + 255 + 255 * 255;

enum class HeadResult { Ok, NeedMore, NotVorbis, Unsupported };

// The file's first bytes: the identification page, and the next header's first bytes. NeedMore when
// head is too short to tell (the file holds more).
HeadResult ParseHead(const uint8_t* head, size_t size, OggFacts& facts);
// Where the stream's positions start, as libvorbisfile finds it from the first audio page and the
// block sizes of the packets on it (0 for the usual file; more for a file cut from a longer stream).
// -1 when head is too short to tell; 0 when the setup header cannot be read (the decoder's open will
// fail on it).
int64_t ParseStartOffset(const uint8_t* head, size_t size, const OggFacts& facts);
// The granule position of the last whole page in the file's last bytes: 0 when that page is of another
// stream or states no position, -1 when no whole page is there.
int64_t ParseTail(const uint8_t* tail, size_t size, uint32_t serial);

// All of it from an open file, read without moving its position. False with the reason when the first
// page is not one libvorbisfile would open, or the rate is out of range.
bool Probe(std::FILE* file, OggFacts& facts, std::string& reason);

} // namespace OggProbe
