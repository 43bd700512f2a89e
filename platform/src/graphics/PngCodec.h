// PNG decoding and encoding over libpng.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/PixelBuffer.h"

namespace Platform {

struct DecodedImage {
    int width = 0;
    int height = 0;
    // 0xAARRGGBB, row by row.
    PixelBuffer pixels;

    std::size_t PixelCount() const {
        return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    }
};

// The whole of a file; on failure reason says why.
bool ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& reason);

// Reads a PNG's header and the chunks before its image data through libpng, without decoding: the
// size, and whether libpng takes the file that far. A picture over 4096 x 4096, or a file too short to
// fill the picture it claims, is refused here, before any pixel memory.
bool ReadPngHeader(const std::uint8_t* data, std::size_t size, int* width, int* height, std::string& reason);

// Decodes any PNG (palette, grey, 16-bit, interlaced) to 8-bit ARGB, reading it to its end chunk. On
// failure reason says why.
bool DecodePngMemory(const std::uint8_t* data, std::size_t size, DecodedImage& image, std::string& reason);

// Writes 0xAARRGGBB pixels as an 8-bit RGB PNG (alpha dropped: screenshots are opaque).
bool WritePngFile(const std::string& path, const std::uint32_t* pixels, int width, int height);

} // namespace Platform
