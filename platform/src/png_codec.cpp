/*
 * Checks and decodes PNG images into 32-bit BGRA pixels, and writes 24-bit RGB PNGs.
 * CheckPngStructure walks the chunk list on its own, without libpng, checking the header, the CRCs
 * of critical chunks and the chunk order. DecodePngMemory feeds the bytes to libpng through
 * MemoryReader. DecodeWith owns libpng's structs, while Decode does the setjmp-guarded reading.
 * libpng errors go to OnError, which stores the message in an ErrorSink and longjmps back to the
 * pending setjmp. Both checking and decoding refuse images whose compressed size could not fill
 * their dimensions.
 */
#include "PngCodec.h"

#include "Files.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <png.h>
#include <zlib.h>

namespace Platform {
namespace {

// Images larger than this are refused from their header, before any pixel memory (the game's
// largest picture is 640 x 480).
constexpr png_uint_32 kMaxDimension = 4096;
// Deflate cannot expand its input more than about 1032 times: a body smaller than that share of the
// image's raw size cannot fill it, so no pixel memory is allocated for it.
constexpr std::uint64_t kMaxInflateRatio = 1032;

// The raw (filtered) size of the image data a header describes, interlacing aside.
std::uint64_t RawImageBytes(png_uint_32 width, png_uint_32 height, int depth, int colour) {
    // Palette and grey images have one channel per pixel.
    const int channels = colour == PNG_COLOR_TYPE_RGB          ? 3
                         : colour == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                         : colour == PNG_COLOR_TYPE_RGB_ALPHA  ? 4
                                                               : 1;
    // Each row takes one filter byte plus its bits rounded up to bytes: 640 x 480 RGB at depth 8
    // gives 15360 bits = 1920 bytes + 1 = 1921 per row, 922080 in all.
    const std::uint64_t rowBits = std::uint64_t{width} * static_cast<std::uint64_t>(channels * depth);
    return std::uint64_t{height} * (1 + (rowBits + 7) / 8);
}

// True when compressedBytes of deflate data could hold the image.
bool BodyCanFill(std::uint64_t compressedBytes, std::uint64_t rawBytes) {
    // For that 922080-byte image, 893 compressed bytes pass (893 * 1032 + 1024 = 922600), while
    // 800 bytes fail (826624); the extra 1024 allows for tiny images.
    return compressedBytes * kMaxInflateRatio + 1024 >= rawBytes;
}

// Holds libpng's last error message, truncated to 159 characters.
struct ErrorSink {
    char message[160] = "";
};

// Never returns: it copies the message and jumps back to the setjmp in Decode or WritePngFile.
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

// The check is written as size - offset, so it cannot overflow; a short read raises png_error,
// which goes through OnError.
void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (length > reader->size - reader->offset) png_error(png, "file ends early (truncated)");
    std::memcpy(out, reader->data + reader->offset, length);
    reader->offset += length;
}

// Everything libpng may jump out of lives in here, with no C++ objects created after setjmp.
bool Decode(png_structp png, png_infop info, DecodedImage& image, std::vector<png_bytep>& rows,
            ErrorSink& sink, std::size_t fileBytes) {
    // setjmp returns nonzero when OnError jumps back here, so Decode returns false with
    // sink.message already set.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_user_limits(png, kMaxDimension, kMaxDimension);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colour, &interlace, nullptr, nullptr);
    // fileBytes is the whole file, headers included, so it is an upper bound on the compressed
    // data.
    if (!BodyCanFill(fileBytes, RawImageBytes(width, height, depth, colour))) {
        std::snprintf(sink.message, sizeof sink.message, "image data too short for its size");
        return false;
    }
    // These transforms expand palettes and low depths, cut 16-bit samples to 8, turn grey into RGB
    // and add a 0xFF alpha where none exists, giving 4 bytes per pixel.
    png_set_expand(png);
    png_set_strip_16(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png); // B G R A in memory: 0xAARRGGBB as a little-endian word
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // This guarantees that every row pointer set up below covers exactly width words of the pixel
    // buffer.
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4) {
        std::snprintf(sink.message, sizeof sink.message, "unsupported pixel layout");
        return false;
    }
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    // The buffer is left uninitialised, since png_read_image writes every row.
    image.pixels = std::make_unique_for_overwrite<std::uint32_t[]>(image.PixelCount());
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) {
        rows[y] = reinterpret_cast<png_bytep>(image.pixels.get() + static_cast<std::size_t>(y) * width);
    }
    png_read_image(png, rows.data());
    return true;
}

// setup installs the read source on the fresh png struct. On failure the image is reset, so no
// half-filled pixels reach the caller.
bool DecodeWith(void (*setup)(png_structp, void*), void* source, std::size_t fileBytes, DecodedImage& image,
                std::string& reason) {
    ErrorSink sink;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &sink, OnError, OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_read_struct(&png, &info, nullptr);
        reason = "out of memory";
        return false;
    }
    setup(png, source);
    std::vector<png_bytep> rows;
    bool ok = Decode(png, info, image, rows, sink, fileBytes);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) {
        image = DecodedImage{};
        reason = std::string("not a readable PNG: ") + sink.message;
    }
    return ok;
}

// png_sig_cmp needs all 8 signature bytes, so shorter input fails here first.
bool HasPngSignature(const std::uint8_t* data, std::size_t size) {
    return size >= 8 && png_sig_cmp(data, 0, 8) == 0;
}

std::uint32_t BigEndian32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

bool ChunkIs(const std::uint8_t* type, const char* name) {
    return std::memcmp(type, name, 4) == 0;
}

// The header fields libpng accepts: size within our limit and a valid depth for the colour type.
bool ValidHeader(const std::uint8_t* ihdr, int* width, int* height) {
    const std::uint32_t w = BigEndian32(ihdr), h = BigEndian32(ihdr + 4);
    const int depth = ihdr[8], colour = ihdr[9];
    if (w == 0 || h == 0 || w > kMaxDimension || h > kMaxDimension) return false;
    bool depthOk = false;
    switch (colour) {
    case 0:
        depthOk = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        break;
    case 3:
        depthOk = depth == 1 || depth == 2 || depth == 4 || depth == 8;
        break;
    case 2:
    case 4:
    case 6:
        depthOk = depth == 8 || depth == 16;
        break;
    default:
        return false;
    }
    if (!depthOk || ihdr[10] != 0 || ihdr[11] != 0 || ihdr[12] > 1) return false;
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

} // namespace

bool ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& reason) {
    return ReadWholeFile(path, kMaxImageFileBytes, "an image file", bytes, reason);
}

// Each chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, which is 12 bytes
// around the data. Success comes only at IEND, with width and height taken from IHDR.
bool CheckPngStructure(const std::uint8_t* data, std::size_t size, int* width, int* height,
                       std::string& reason) {
    if (!HasPngSignature(data, size)) {
        reason = "not a PNG file";
        return false;
    }
    auto fail = [&reason](const char* why) {
        reason = std::string("not a readable PNG: ") + why;
        return false;
    };
    bool header = false, palette = false, imageData = false;
    std::uint64_t rawBytes = 0, compressedBytes = 0;
    std::size_t offset = 8;
    for (;;) {
        // The previous chunk's length check keeps offset at or below size, so this subtraction
        // cannot wrap.
        if (size - offset < 12) return fail("file ends early (truncated)");
        const std::uint32_t length = BigEndian32(data + offset);
        const std::uint8_t* type = data + offset + 4;
        if (length > 0x7FFFFFFFu || length > size - offset - 12) return fail("file ends early (truncated)");
        for (int i = 0; i < 4; ++i) {
            // ORing 0x20 folds upper case into lower case, so only ASCII letters of either case
            // pass.
            const int c = type[i] | 0x20;
            if (c < 'a' || c > 'z') return fail("invalid chunk type");
        }
        // An upper-case first letter (bit 0x20 clear) marks a critical chunk; only critical chunks
        // have their CRC checked.
        const bool critical = (type[0] & 0x20) == 0;
        if (critical) {
            // The CRC covers the type and the data, which is length + 4 bytes starting at type.
            const uLong crc = crc32(crc32(0L, Z_NULL, 0), type, static_cast<uInt>(length) + 4);
            if (crc != BigEndian32(type + 4 + length)) return fail("damaged chunk (CRC error)");
        }
        if (!header) {
            if (!ChunkIs(type, "IHDR") || length != 13) return fail("invalid header");
            // Checked before ValidHeader so that oversize images get their own message.
            if (BigEndian32(type + 4) > kMaxDimension || BigEndian32(type + 8) > kMaxDimension)
                return fail("image larger than 4096 x 4096 pixels");
            if (!ValidHeader(type + 4, width, height)) return fail("invalid header");
            header = true;
            // Non-paletted images start with palette true, so only a paletted image needs a PLTE
            // before its first IDAT.
            palette = type[4 + 9] != 3; // only a paletted image needs PLTE
            rawBytes = RawImageBytes(static_cast<png_uint_32>(*width), static_cast<png_uint_32>(*height),
                                     type[4 + 8], type[4 + 9]);
        } else if (ChunkIs(type, "PLTE")) {
            palette = true;
        } else if (ChunkIs(type, "IDAT")) {
            if (!palette) return fail("missing palette");
            imageData = true;
            // Only IDAT lengths are summed here, a tighter bound than Decode's whole-file size.
            compressedBytes += length;
        } else if (ChunkIs(type, "IEND")) {
            if (!imageData) return fail("no image data");
            return BodyCanFill(compressedBytes, rawBytes) ? true : fail("image data too short for its size");
        } else if (critical) {
            return fail("unknown critical chunk");
        }
        offset += 12 + static_cast<std::size_t>(length);
    }
}

bool DecodePngMemory(const std::uint8_t* data, std::size_t size, DecodedImage& image, std::string& reason) {
    if (!HasPngSignature(data, size)) {
        reason = "not a PNG file";
        return false;
    }
    // The reader starts at offset 0, so libpng reads and checks the signature itself.
    MemoryReader reader{data, size, 0};
    return DecodeWith([](png_structp png, void* source) { png_set_read_fn(png, source, ReadFromMemory); },
                      &reader, size, image, reason);
}

bool DecodePngFile(const std::string& path, DecodedImage& image, std::string& reason) {
    std::vector<std::uint8_t> bytes;
    // Short-circuits, so decoding is tried only when the file was read, and reason holds whichever
    // step failed.
    return ReadFileBytes(path, bytes, reason) && DecodePngMemory(bytes.data(), bytes.size(), image, reason);
}

// pixels holds width * height words laid out as 0xXXRRGGBB, and the top byte is dropped. The
// result is false if the file cannot be opened, libpng raises an error, or fclose fails; a partly
// written file stays on disk.
bool WritePngFile(const std::string& path, const std::uint32_t* pixels, int width, int height) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    ErrorSink sink;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, OnError, OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // The row buffer is built before setjmp, so a jump out of libpng crosses no newly created C++
    // object.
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
                    // Bits 16 to 23 are red, 8 to 15 green and the low byte blue; each cast keeps
                    // only the low 8 bits.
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
