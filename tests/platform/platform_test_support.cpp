/*
 * Helpers shared by the platform tests: raw file writing and reading, UTF-8 to CP932 conversion
 * through iconv, PNG writing and reading through libpng's simplified API, a per-channel colour
 * comparison, and the PlatformTest fixture's lifecycle. SetUp resets every automation control,
 * forces headless and unpaced running, and starts the platform only while startInSetUp_ is true,
 * so a fixture that clears the flag can change settings first and call Start itself. Start
 * initialises the library and clears the back buffer to black. TearDown resets the controls again
 * so no setting carries into the next test.
 */
#include "platform_test_support.h"

#include <cerrno>
#include <fstream>
#include <iconv.h>
#include <png.h>
#include <sstream>

namespace PlatformTesting {

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Conversion fills a 256-byte buffer in a loop. E2BIG only means the buffer is full, so its bytes
// are appended and the loop continues. Any other error, such as a character CP932 lacks, fails the
// test and returns what was converted before it.
std::string ToShiftJis(const std::string& utf8) {
    iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        ADD_FAILURE() << "iconv has no CP932 conversion";
        return {};
    }
    std::string in = utf8, out;
    char* inPtr = in.data();
    std::size_t inLeft = in.size();
    while (inLeft > 0) {
        char buffer[256];
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
            ADD_FAILURE() << "not CP932 text: " << utf8;
            break;
        }
    }
    iconv_close(cd);
    return out;
}

void WriteRgbaPng(const std::string& path, int width, int height, const std::vector<std::uint32_t>& pixels) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_BGRA; // 0xAARRGGBB words on a little-endian machine
    ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), width * 4, nullptr)) << path;
}

std::vector<std::uint32_t> ReadPng(const std::string& path, int* width, int* height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    image.format = PNG_FORMAT_BGRA;
    // The buffer holds one 32-bit word per pixel, with a row stride of width * 4 bytes. On any
    // failure an empty vector is returned and *width and *height are left unchanged.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(image.width) * image.height);
    if (!png_image_finish_read(&image, nullptr, pixels.data(), static_cast<png_int_32>(image.width * 4),
                               nullptr)) {
        return {};
    }
    *width = static_cast<int>(image.width);
    *height = static_cast<int>(image.height);
    return pixels;
}

// Only bits 0 to 23 are compared, in three 8-bit channels; alpha is ignored. For example, 0x102030
// against 0x112232 differs by 2, 2 and 1, which passes at the default tolerance of 2.
bool Near(unsigned int a, unsigned int b, int tolerance) {
    for (int shift = 0; shift <= 16; shift += 8) {
        int ca = static_cast<int>((a >> shift) & 0xFF);
        int cb = static_cast<int>((b >> shift) & 0xFF);
        if (std::abs(ca - cb) > tolerance) return false;
    }
    return true;
}

void PlatformTest::SetUp() {
    PlatformAutomation::Reset();
    PlatformAutomation::SetHeadless(true);
    PlatformAutomation::SetUnpaced(true);
    if (startInSetUp_) Start();
}

void PlatformTest::Start() {
    // A failing ASSERT here returns only from Start, so the calling test continues with the
    // platform not started.
    ASSERT_EQ(DxLib_Init(), 0);
    SetDrawScreen(DX_SCREEN_BACK);
    SetBackgroundColor(0, 0, 0);
    ClearDrawScreen();
}

void PlatformTest::TearDown() {
    PlatformAutomation::Reset();
}

} // namespace PlatformTesting
