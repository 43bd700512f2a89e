/*
 * Encodes a stereo buffer as an Ogg Vorbis file, writing the same pass a given number of times
 * into one stream so that each repeat starts on a pass boundary. VorbisEncoder owns the libvorbis
 * and libogg state and needs its calls in order: construct, WriteHeaders once, then Buffer and
 * Wrote for each chunk, and finally Wrote(0) to end the stream. Every finished page goes straight
 * to OutputFile, which throws on a write error; the encoder's destructor releases the library
 * state either way.
 */
#include "OutputFile.h"
#include "SoundFile.h"

#include "Dsp.h"

#include <stdexcept>
#include <vorbis/vorbisenc.h>

namespace {

// Owns the libvorbis and libogg encoder state so every exit path releases it.
class VorbisEncoder {
public:
    VorbisEncoder(float quality, uint32_t serial) {
        vorbis_info_init(&info_);
        // Two channels at the synthesiser's sample rate, variable bitrate at the given quality; on
        // failure only info_ exists yet, and a throwing constructor runs no destructor, so it is
        // cleared here.
        if (vorbis_encode_init_vbr(&info_, 2, Dsp::kSampleRate, quality) != 0) {
            vorbis_info_clear(&info_);
            throw std::runtime_error("the Vorbis encoder refused its settings");
        }
        vorbis_comment_init(&comment_);
        vorbis_comment_add_tag(&comment_, "ENCODER", "EXBrisel audiogen");
        vorbis_analysis_init(&dsp_, &info_);
        vorbis_block_init(&dsp_, &block_);
        // The serial is masked to 31 bits so it stays non-negative once cast to the int that
        // ogg_stream_init takes.
        ogg_stream_init(&stream_, static_cast<int>(serial & 0x7FFFFFFF));
    }
    ~VorbisEncoder() {
        ogg_stream_clear(&stream_);
        vorbis_block_clear(&block_);
        vorbis_dsp_clear(&dsp_);
        vorbis_comment_clear(&comment_);
        vorbis_info_clear(&info_);
    }
    VorbisEncoder(const VorbisEncoder&) = delete;
    VorbisEncoder& operator=(const VorbisEncoder&) = delete;

    void WriteHeaders(OutputFile& out) {
        ogg_packet id, comments, codebooks;
        // libvorbis produces the three header packets in order: identification, comments, then
        // codebooks.
        vorbis_analysis_headerout(&dsp_, &comment_, &id, &comments, &codebooks);
        ogg_stream_packetin(&stream_, &id);
        ogg_stream_packetin(&stream_, &comments);
        ogg_stream_packetin(&stream_, &codebooks);
        // audio starts on a fresh page, as the format asks
        ogg_page page;
        while (ogg_stream_flush(&stream_, &page) != 0)
            WritePage(out, page);
    }

    // Returns one float array per channel with room for at least frames samples; they must be
    // filled before Wrote is called with the same count.
    float** Buffer(int frames) { return vorbis_analysis_buffer(&dsp_, frames); }

    // frames == 0 marks the end of the stream.
    void Wrote(int frames, OutputFile& out) {
        vorbis_analysis_wrote(&dsp_, frames);
        // Drains every block libvorbis can form, turns each into packets, and writes only full
        // pages, keeping partial data buffered for the next call.
        while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
            vorbis_analysis(&block_, nullptr);
            vorbis_bitrate_addblock(&block_);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp_, &packet) == 1) {
                ogg_stream_packetin(&stream_, &packet);
                ogg_page page;
                while (ogg_stream_pageout(&stream_, &page) != 0)
                    WritePage(out, page);
            }
        }
        // The final flush writes out the last partial page, which carries the end of the stream.
        if (frames == 0) {
            ogg_page page;
            while (ogg_stream_flush(&stream_, &page) != 0)
                WritePage(out, page);
        }
    }

private:
    static void WritePage(OutputFile& out, const ogg_page& page) {
        out.Write(page.header, static_cast<size_t>(page.header_len));
        out.Write(page.body, static_cast<size_t>(page.body_len));
    }

    vorbis_info info_;
    vorbis_comment comment_;
    vorbis_dsp_state dsp_;
    vorbis_block block_;
    ogg_stream_state stream_;
};

} // namespace

void WriteOggVorbis(const std::filesystem::path& path, const StereoBuffer& pass, int passes, float quality,
                    uint32_t serial) {
    OutputFile out(path);
    VorbisEncoder encoder(quality, serial);
    encoder.WriteHeaders(out);

    // Frames go in chunks of 4096, the last one shorter, e.g. 10000 frames become 4096, 4096 and
    // 1808.
    constexpr size_t kChunk = 4096;
    const size_t frames = pass.Frames();
    for (int p = 0; p < passes; ++p) {
        for (size_t start = 0; start < frames; start += kChunk) {
            const size_t n = std::min(kChunk, frames - start);
            float** buffer = encoder.Buffer(static_cast<int>(n));
            // The left channel fills array 0 and the right array 1, matching the two channels set
            // up in the encoder.
            std::copy_n(pass.left.data() + start, n, buffer[0]);
            std::copy_n(pass.right.data() + start, n, buffer[1]);
            encoder.Wrote(static_cast<int>(n), out);
        }
    }
    // The end of stream is marked once, after every pass, so the passes join with no gap in
    // between.
    encoder.Wrote(0, out);
    // Closing explicitly lets an fclose failure throw; the destructor closes without checking.
    out.Close();
}
