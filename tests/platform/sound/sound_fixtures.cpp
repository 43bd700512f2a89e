/*
 * Builds sound fixtures for tests: PCM WAV and Ogg Vorbis files from sample vectors, sine samples,
 * a libvorbisfile decode to interleaved stereo, and Ogg byte strings with damaged or changed
 * pages. The Ogg editors walk pages by hand, using the 27-byte page header, whose byte 26 is the
 * segment count, and then the segment table, whose lacing values add up to the body length.
 * OggPageStart finds a page this way, and the byte, position, setup and granule editors build on
 * it. Each changed page gets its CRC recomputed with ogg_page_checksum_set, so a reader sees only
 * the intended change.
 */
#include "sound_fixtures.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

namespace SoundFixtures {

namespace {

// Little-endian, low byte first: 0x1234 appends 0x34 then 0x12.
void Put16(std::string& out, unsigned value) {
    out += static_cast<char>(value & 0xff);
    out += static_cast<char>((value >> 8) & 0xff);
}

// Two Put16 calls, low half first, giving four little-endian bytes.
void Put32(std::string& out, unsigned value) {
    Put16(out, value & 0xffff);
    Put16(out, value >> 16);
}

} // namespace

bool WriteWav(const std::string& path, int rate, int channels, int bits,
              const std::vector<int16_t>& samples) {
    // 16 bits gives 2 bytes per sample and 8 bits gives 1.
    const unsigned bytesPerSample = static_cast<unsigned>(bits / 8);
    const unsigned dataBytes = static_cast<unsigned>(samples.size()) * bytesPerSample;
    std::string out = "RIFF";
    // The RIFF size counts everything after this field: "WAVE" (4), the fmt chunk (8 + 16) and the
    // data chunk header (8), which makes 36, plus the data. For 1000 stereo 16-bit frames that is
    // 36 + 4000 = 4036.
    Put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, static_cast<unsigned>(channels));
    Put32(out, static_cast<unsigned>(rate));
    // Byte rate, then block align: at 44100 Hz, 2 channels and 2 bytes this gives 176400 and 4.
    Put32(out, static_cast<unsigned>(rate * channels) * bytesPerSample);
    Put16(out, static_cast<unsigned>(channels) * bytesPerSample);
    Put16(out, static_cast<unsigned>(bits));
    out += "data";
    Put32(out, dataBytes);
    for (int16_t sample : samples) {
        if (bits == 8) {
            // 8-bit WAV is unsigned. Integer division maps -32768..32767 to -128..127, and +128
            // moves that to 0..255, so -32768 becomes 0 and 32767 becomes 255.
            out += static_cast<char>(sample / 256 + 128);
        } else {
            // The cast keeps the two's-complement bits, so -1 is written as 0xffff.
            Put16(out, static_cast<uint16_t>(sample));
        }
    }
    return WriteBytes(path, out);
}

bool WriteOgg(const std::string& path, int rate, int channels, const std::vector<float>& samples) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.5f) != 0) {
        vorbis_info_clear(&info);
        std::fclose(file);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    // Flushing puts the three header packets on pages of their own, written before any audio page.
    while (ogg_stream_flush(&stream, &page) != 0) {
        std::fwrite(page.header, 1, page.header_len, file);
        std::fwrite(page.body, 1, page.body_len, file);
    }
    // Samples left over after the last whole frame are not encoded.
    const size_t frames = samples.size() / channels;
    size_t done = 0;
    bool eos = false;
    while (!eos) {
        // Input is fed in chunks of at most 1024 frames. Once all frames are fed, count is 0, and
        // vorbis_analysis_wrote(0) marks the end of input so that an end-of-stream page eventually
        // ends the loop.
        const size_t count = std::min<size_t>(1024, frames - done);
        if (count == 0) {
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            // The analysis buffer is planar, one array per channel, so the interleaved input is
            // split out here.
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (size_t i = 0; i < count; ++i) {
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = samples[(done + i) * channels + c];
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
            done += count;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                // The eos check stops writing at the end-of-stream page, which also ends the outer
                // loop.
                while (!eos && ogg_stream_pageout(&stream, &page) != 0) {
                    std::fwrite(page.header, 1, page.header_len, file);
                    std::fwrite(page.body, 1, page.body_len, file);
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
    }
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return std::fclose(file) == 0;
}

std::vector<float> Sine(int rate, int channels, double frequency, int frames, double amplitude) {
    std::vector<float> samples(static_cast<size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i) {
        // Every channel of frame i gets amplitude * sin(2π·frequency·i/rate).
        const float value = static_cast<float>(amplitude * std::sin(2 * M_PI * frequency * i / rate));
        for (int c = 0; c < channels; ++c)
            samples[static_cast<size_t>(i) * channels + c] = value;
    }
    return samples;
}

std::vector<int16_t> DecodeOggStereo(const std::string& path) {
    std::vector<int16_t> out;
    OggVorbis_File vf;
    // A file that cannot be opened yields an empty vector.
    if (ov_fopen(path.c_str(), &vf) != 0) return out;
    const int channels = ov_info(&vf, -1)->channels;
    std::vector<int16_t> buffer(4096);
    int link = 0;
    long bytes;
    // The arguments ask for up to 8192 bytes, which is the 4096 int16 buffer, as little-endian,
    // 16-bit, signed samples. The loop ends on 0 (end of file) or a negative error.
    while ((bytes = ov_read(&vf, reinterpret_cast<char*>(buffer.data()), 8192, 0, 2, 1, &link)) > 0) {
        // For example, 8192 bytes of stereo are 8192 / 4 = 2048 frames.
        const long frames = bytes / (2 * channels);
        for (long i = 0; i < frames; ++i) {
            out.push_back(buffer[i * channels]);
            // For mono, the second index is channel 0 again, so the sample is duplicated. With
            // more than two channels, only the first two are kept.
            out.push_back(buffer[i * channels + (channels > 1 ? 1 : 0)]);
        }
    }
    ov_clear(&vf);
    return out;
}

std::string OggDamagedPastHeaders(const std::string& ogg) {
    std::string out;
    std::size_t at = 0;
    std::string serial;
    // Pages: "OggS", version, flags, granule (8), serial (4), sequence (4), CRC (4), segment table.
    while (at + 27 <= ogg.size() && ogg.compare(at, 4, "OggS") == 0) {
        const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(ogg[at + i]); };
        // Page length is the 27-byte header, plus one table byte per segment, plus the lacing
        // values.
        std::size_t length = 27 + byte(26);
        for (int i = 0; i < byte(26); ++i)
            length += byte(27 + i);
        bool header = true;
        for (int i = 6; i < 14; ++i)
            header = header && byte(i) == 0;
        // The first page with a nonzero granule position (bytes 6..13) ends the copy, so only
        // header pages are kept.
        if (!header) break;
        // The fake pages reuse this serial so a reader takes them as part of the same stream.
        serial = ogg.substr(at + 14, 4);
        out += ogg.substr(at, length);
        at += length;
    }
    for (std::uint32_t k = 0; k < 100; ++k) {
        std::string page("OggS\0\0", 6);
        // Granule positions run 4096, 8192, 12288 and so on.
        const std::uint64_t granule = 4096u * (k + 1);
        for (int i = 0; i < 8; ++i)
            page.push_back(static_cast<char>(granule >> (8 * i)));
        page += serial;
        // Sequence numbers run 10, 12, 14 and so on; the step of 2 leaves a gap before every page.
        const std::uint32_t sequence = 10 + 2 * k;
        for (int i = 0; i < 4; ++i)
            page.push_back(static_cast<char>(sequence >> (8 * i)));
        // The CRC field starts as zero and is filled by ogg_page_checksum_set below.
        page += std::string(4, '\0');
        // One segment of 10 filler bytes, so the header is 27 + 1 = 28 bytes and the body is 10.
        page += std::string("\x01\x0a", 2) + std::string(10, '\x55');
        // The view points into page's own storage, so the checksum is written into page.
        ogg_page view{reinterpret_cast<unsigned char*>(page.data()), 28,
                      reinterpret_cast<unsigned char*>(page.data()) + 28, 10};
        ogg_page_checksum_set(&view);
        out += page;
    }
    return out;
}

size_t OggPageStart(const std::string& ogg, int page) {
    size_t at = 0;
    for (int i = 0; i < page; ++i) {
        // The lengths of all earlier pages are added up; a page whose header would run past the
        // end yields npos.
        if (at + 27 > ogg.size()) return std::string::npos;
        const auto segments = static_cast<unsigned char>(ogg[at + 26]);
        size_t length = 27 + segments;
        for (int s = 0; s < segments; ++s)
            length += static_cast<unsigned char>(ogg[at + 27 + s]);
        at += length;
    }
    // Only the found page's 27-byte header must fit; its body is not checked.
    return at + 27 <= ogg.size() ? at : std::string::npos;
}

std::string OggWithPageByte(const std::string& ogg, int page, size_t offset, char value) {
    std::string out = ogg;
    const size_t at = OggPageStart(out, page);
    if (at == std::string::npos) return out;
    auto* bytes = reinterpret_cast<unsigned char*>(out.data()) + at;
    const long headerLength = 27 + bytes[26];
    long bodyLength = 0;
    for (int s = 0; s < bytes[26]; ++s)
        bodyLength += bytes[27 + s];
    // The byte is written before the checksum, so the new CRC covers it.
    bytes[offset] = static_cast<unsigned char>(value);
    ogg_page view{bytes, headerLength, bytes + headerLength, bodyLength};
    ogg_page_checksum_set(&view);
    return out;
}

std::string OggWithPagePosition(const std::string& ogg, int page, int64_t position) {
    std::string out = ogg;
    // Bytes 6..13 hold the granule position, low byte first. Each call copies the string and
    // recomputes the page CRC.
    for (int i = 0; i < 8; ++i)
        out = OggWithPageByte(out, page, 6 + static_cast<size_t>(i),
                              static_cast<char>(static_cast<uint64_t>(position) >> (8 * i)));
    return out;
}

std::string OggDamagedSetup(const std::string& ogg) {
    // The second page holds the comment header, then the setup header: "\x05vorbis", the codebook
    // count, then the first codebook's sync pattern "BCV".
    const size_t at = OggPageStart(ogg, 1);
    if (at == std::string::npos) return ogg;
    const auto segments = static_cast<unsigned char>(ogg[at + 26]);
    size_t comment = 0;
    int s = 0;
    // The comment packet's length is a run of 255s plus the value that ends it: 255, 255, 40 gives
    // 550 bytes.
    for (; s < segments && static_cast<unsigned char>(ogg[at + 27 + s]) == 255; ++s)
        comment += 255;
    comment += static_cast<unsigned char>(ogg[at + 27 + s]);
    // This is the setup header's offset from the page start: the header and segment table, then
    // the comment packet.
    const size_t setup = 27 + segments + comment;
    // Adding 7 bytes for "\x05vorbis" and 1 for the codebook count lands on the 'B' of "BCV".
    return OggWithPageByte(ogg, 1, setup + 8, 'X');
}

std::string OggWithGranuleOffset(const std::string& ogg, int64_t offset) {
    std::string out = ogg;
    for (int page = 0;; ++page) {
        const size_t at = OggPageStart(out, page);
        if (at == std::string::npos) break;
        auto* bytes = reinterpret_cast<unsigned char*>(out.data()) + at;
        ogg_page view{bytes, 27 + bytes[26], nullptr, 0};
        for (int s = 0; s < bytes[26]; ++s)
            view.body_len += bytes[27 + s];
        view.body = bytes + view.header_len;
        // A page whose body would run past the end of the string stops the walk.
        if (view.body + view.body_len > reinterpret_cast<unsigned char*>(out.data()) + out.size()) break;
        const int64_t granule = ogg_page_granulepos(&view);
        // Header pages, with position 0, and negative positions are left untouched.
        if (granule <= 0) continue;
        // For example, a granule of 4096 with an offset of 1000 becomes 5096.
        const auto moved = static_cast<uint64_t>(granule + offset);
        for (int i = 0; i < 8; ++i)
            bytes[6 + i] = static_cast<unsigned char>(moved >> (8 * i));
        ogg_page_checksum_set(&view);
    }
    return out;
}

bool WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    // The stream tests false if the open or the write failed.
    return static_cast<bool>(out);
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace SoundFixtures
