// Hand-made PNG files for the tests of hostile images: a header that claims any size, right CRCs,
// and whatever compressed body the test wants.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include <zlib.h>

namespace PngFixtures {

inline void AppendBig32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

inline void AppendChunk(std::string& png, const std::string& type, const std::string& data) {
    AppendBig32(png, static_cast<std::uint32_t>(data.size()));
    const std::string body = type + data;
    png += body;
    AppendBig32(png, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                                      static_cast<uInt>(body.size()))));
}

// Zlib data of n zero bytes, made a megabyte at a time so that gigabytes cost no memory.
inline std::string DeflatedZeros(std::size_t n) {
    z_stream stream{};
    deflateInit(&stream, 9);
    std::vector<Bytef> zeros(std::min<std::size_t>(n, 1 << 20) + 1, 0);
    std::string out;
    std::vector<Bytef> buffer(1 << 16);
    int flush = Z_NO_FLUSH;
    do {
        const std::size_t take = std::min(n, zeros.size());
        n -= take;
        flush = n == 0 ? Z_FINISH : Z_NO_FLUSH;
        stream.next_in = zeros.data();
        stream.avail_in = static_cast<uInt>(take);
        do {
            stream.next_out = buffer.data();
            stream.avail_out = static_cast<uInt>(buffer.size());
            deflate(&stream, flush);
            out.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - stream.avail_out);
        } while (stream.avail_out == 0);
    } while (flush != Z_FINISH);
    deflateEnd(&stream);
    return out;
}

// An 8-bit RGBA PNG that claims width x height, with the given compressed image data.
inline std::string PngClaiming(std::uint32_t width, std::uint32_t height, const std::string& imageData) {
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    AppendBig32(header, width);
    AppendBig32(header, height);
    header += std::string("\x08\x06\x00\x00\x00", 5);
    AppendChunk(png, "IHDR", header);
    AppendChunk(png, "IDAT", imageData);
    AppendChunk(png, "IEND", "");
    return png;
}

} // namespace PngFixtures
