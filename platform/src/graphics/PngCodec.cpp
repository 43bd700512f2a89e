#include "graphics/PngCodec.h"

#include "files/Files.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <png.h>

namespace Platform {
namespace {

// Images larger than this are refused from their header, before any pixel memory (the game's
// largest picture is 640 x 480).
constexpr png_uint_32 kMaxDimension = 4096;
// Deflate cannot expand its input more than about 1032 times: a file smaller than that share of the
// image's raw size cannot fill it, so no pixel memory is allocated for it.
constexpr std::uint64_t kMaxInflateRatio = 1032;

// The raw (filtered) size of the image data a header describes, interlacing aside.
std::uint64_t RawImageBytes(png_uint_32 width, png_uint_32 height, int depth, int colour) {
    const int channels = colour == PNG_COLOR_TYPE_RGB          ? 3
                         : colour == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                         : colour == PNG_COLOR_TYPE_RGB_ALPHA  ? 4
                                                               : 1;
    const std::uint64_t rowBits = std::uint64_t{width} * static_cast<std::uint64_t>(channels * depth);
    return std::uint64_t{height} * (1 + (rowBits + 7) / 8);
}

// True when a file of fileBytes could hold that much image data, however well it compressed.
bool BodyCanFill(std::uint64_t fileBytes, std::uint64_t rawBytes) {
    return fileBytes * kMaxInflateRatio + 1024 >= rawBytes;
}

struct ErrorSink {
    char message[160] = "";
};

void OnError(png_structp png, png_const_charp message) {
    auto* sink = static_cast<ErrorSink*>(png_get_error_ptr(png));
    std::snprintf(sink->message, sizeof sink->message, "%s", message);
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

struct MemoryReader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t offset;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (length > reader->size - reader->offset) png_error(png, "file ends early (truncated)");
    std::memcpy(out, reader->data + reader->offset, length);
    reader->offset += length;
}

// Everything libpng may jump out of lives in here, with no C++ objects created after setjmp. With
// headerOnly, stops before the image data, having read the header and the chunks before it.
bool Read(png_structp png, png_infop info, DecodedImage& image, std::vector<png_bytep>& rows, ErrorSink& sink,
          std::size_t fileBytes, bool headerOnly) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colour, &interlace, nullptr, nullptr);
    if (width > kMaxDimension || height > kMaxDimension) {
        std::snprintf(sink.message, sizeof sink.message, "image larger than 4096 x 4096 pixels");
        return false;
    }
    if (!BodyCanFill(fileBytes, RawImageBytes(width, height, depth, colour))) {
        std::snprintf(sink.message, sizeof sink.message, "image data too short for its size");
        return false;
    }
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    if (headerOnly) return true;
    png_set_expand(png);
    png_set_strip_16(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png); // B G R A in memory: 0xAARRGGBB as a little-endian word
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4) {
        std::snprintf(sink.message, sizeof sink.message, "unsupported pixel layout");
        return false;
    }
    image.pixels = PixelBuffer(image.PixelCount());
    if (!image.pixels) {
        std::snprintf(sink.message, sizeof sink.message, "out of memory");
        return false;
    }
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) {
        rows[y] = reinterpret_cast<png_bytep>(image.pixels.Data() + static_cast<std::size_t>(y) * width);
    }
    png_read_image(png, rows.data());
    // The chunks after the image data, to the end chunk, with their checksums.
    png_read_end(png, nullptr);
    return true;
}

bool HasPngSignature(const std::uint8_t* data, std::size_t size) {
    return size >= 8 && png_sig_cmp(data, 0, 8) == 0;
}

bool ReadMemory(const std::uint8_t* data, std::size_t size, DecodedImage& image, std::string& reason,
                bool headerOnly) {
    if (!HasPngSignature(data, size)) {
        reason = "not a PNG file";
        return false;
    }
    ErrorSink sink;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &sink, OnError, OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_read_struct(&png, &info, nullptr);
        reason = "out of memory";
        return false;
    }
    MemoryReader reader{data, size, 0};
    png_set_read_fn(png, &reader, ReadFromMemory);
    std::vector<png_bytep> rows;
    const bool ok = Read(png, info, image, rows, sink, size, headerOnly);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) {
        image = DecodedImage{};
        reason = std::string("not a readable PNG: ") + sink.message;
    }
    return ok;
}

} // namespace

bool ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& reason) {
    return ReadWholeFile(path, kMaxImageFileBytes, "an image file", bytes, reason);
}

bool ReadPngHeader(const std::uint8_t* data, std::size_t size, int* width, int* height, std::string& reason) {
    DecodedImage header;
    if (!ReadMemory(data, size, header, reason, true)) return false;
    *width = header.width;
    *height = header.height;
    return true;
}

bool DecodePngMemory(const std::uint8_t* data, std::size_t size, DecodedImage& image, std::string& reason) {
    return ReadMemory(data, size, image, reason, false);
}

bool WritePngFile(const std::string& path, const std::uint32_t* pixels, int width, int height) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    ErrorSink sink;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, OnError, OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
    bool ok = png && info;
    if (ok) {
        if (setjmp(png_jmpbuf(png))) {
            ok = false;
        } else {
            png_init_io(png, file);
            png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                         PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
            png_write_info(png, info);
            for (int y = 0; y < height; ++y) {
                const std::uint32_t* src = pixels + static_cast<std::size_t>(y) * width;
                for (int x = 0; x < width; ++x) {
                    row[x * 3 + 0] = static_cast<png_byte>(src[x] >> 16);
                    row[x * 3 + 1] = static_cast<png_byte>(src[x] >> 8);
                    row[x * 3 + 2] = static_cast<png_byte>(src[x]);
                }
                png_write_row(png, row.data());
            }
            png_write_end(png, nullptr);
        }
    }
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0 && ok;
}

} // namespace Platform
