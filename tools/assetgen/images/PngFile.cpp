/*
 * Encodes a Canvas as an 8-bit RGBA PNG in memory with libpng, then writes the bytes to disk in
 * one go. WritePng creates the parent directories, converts the canvas with ToRgba8 and passes
 * that buffer and a row-pointer array to Encode. Encode points each row into the buffer, and
 * libpng writes through AppendBytes into an Encoded byte vector. The target file is opened only
 * after encoding has succeeded, so a failed encode never opens or truncates it. The compression
 * level and filter are set explicitly, so the encoder's choices do not vary from run to run.
 */
#include "PngFile.h"

#include "Raster.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

// Collects the encoded stream; Encode passes its address to libpng as the io pointer.
struct Encoded {
    std::vector<uint8_t> bytes;
    bool failed = false;
};

// libpng write callback: it recovers the Encoded from the io pointer and appends each chunk, so
// the whole file builds up in memory.
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Encoded*>(png_get_io_ptr(png));
    out->bytes.insert(out->bytes.end(), data, data + length);
}

// libpng requires a flush callback, but an in-memory buffer has nothing to flush.
void NoFlush(png_structp) {}

// Everything that outlives the longjmp is created before setjmp, so no destructor is skipped.
bool Encode(const Canvas& image, const std::vector<uint8_t>& rgba, std::vector<png_bytep>& rows,
            Encoded& out) {
    // With null error handlers libpng uses its defaults, which on an error jump back to the setjmp
    // below.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // setjmp returns nonzero when libpng jumps back after an error; both structs are then freed
    // and false is reported. It must come after the structs exist and before any libpng call that
    // can fail.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, AppendBytes, NoFlush);
    png_set_compression_level(png, 9);
    // Unfiltered rows: the game decodes every picture on its way to the first frame, and rows with
    // libpng's chosen filters took a quarter longer to decode, for files about as small.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    // Eight bits per channel and four channels, matching the layout ToRgba8 produced.
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.Width()), static_cast<png_uint_32>(image.Height()),
                 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Each row pointer aims into the rgba buffer at y * width * 4 bytes; for width 64, row 2
    // starts at byte 512. The const_cast is only there because libpng's row type is non-const;
    // writing only reads the rows.
    for (int y = 0; y < image.Height(); ++y)
        rows[static_cast<size_t>(y)] =
            const_cast<png_bytep>(&rgba[static_cast<size_t>(y) * image.Width() * 4]);
    png_set_rows(png, info, rows.data());
    // Writes the header, the rows and the end in one call; the identity transform passes the bytes
    // through as stored.
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool WritePng(const std::string& path, const Canvas& image, std::string& error) {
    const std::filesystem::path target(path);
    std::error_code ec;
    if (target.has_parent_path()) {
        std::filesystem::create_directories(target.parent_path(), ec);
        if (ec) {
            error = "cannot create directory " + target.parent_path().string() + ": " + ec.message();
            return false;
        }
    }
    const std::vector<uint8_t> rgba = image.ToRgba8();
    // One slot per image row, filled in by Encode; it lives here so it stays valid for the whole
    // encode.
    std::vector<png_bytep> rows(static_cast<size_t>(image.Height()));
    Encoded encoded;
    if (!Encode(image, rgba, rows, encoded)) {
        error = "cannot encode " + path;
        return false;
    }
    // Opened only after encoding succeeded; "wb" replaces any existing file.
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = "cannot open " + path + " for writing: " + std::strerror(errno);
        return false;
    }
    const size_t written = std::fwrite(encoded.bytes.data(), 1, encoded.bytes.size(), f);
    // errno is saved right after fwrite because fclose may overwrite it; the message reports the
    // write error if the write fell short, otherwise the close error.
    const int writeErrno = errno;
    const bool closed = std::fclose(f) == 0;
    if (written != encoded.bytes.size() || !closed) {
        error = "cannot write " + path + ": " +
                std::strerror(written != encoded.bytes.size() ? writeErrno : errno);
        return false;
    }
    return true;
}
