/*
 * Converts between UTF-8 and CP932 with iconv. EncodeCp932 converts the text and then converts it
 * back, and it rejects the text unless the round trip returns the identical string.
 */
#include "ShiftJis.h"

#include "ConvertError.h"

#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace datagen {

namespace {

// Whole-string conversion; false on any character that does not convert.
bool Convert(const char* to, const char* from, const std::string& input, std::string& output) {
    iconv_t cd = iconv_open(to, from);
    // A failure to open the converter throws std::runtime_error, which DataGen's main reports the
    // same way as a ConvertError.
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv has no CP932 conversion");
    output.clear();
    // The input is copied because iconv advances a non-const input pointer.
    std::string in = input;
    char* inPtr = in.data();
    size_t inLeft = in.size();
    char buffer[256];
    bool ok = true;
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        // The fixed buffer is drained on each pass. E2BIG only means the buffer filled, so the
        // loop keeps going; any other failure marks the whole conversion as failed.
        const size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        output.append(buffer, static_cast<size_t>(outPtr - buffer));
        if (result == static_cast<size_t>(-1) && errno != E2BIG) {
            ok = false;
            break;
        }
    }
    iconv_close(cd);
    return ok;
}

} // namespace

std::string EncodeCp932(const std::string& utf8, const std::string& file, int line) {
    std::string encoded;
    if (!Convert("CP932", "UTF-8", utf8, encoded))
        throw ConvertError(file, line, "text cannot be encoded in CP932: \"" + utf8 + "\"");
    std::string back;
    if (!Convert("UTF-8", "CP932", encoded, back) || back != utf8)
        throw ConvertError(file, line, "text does not survive CP932 unchanged: \"" + utf8 + "\"");
    return encoded;
}

std::string DecodeCp932(const std::string& cp932) {
    std::string decoded;
    if (!Convert("UTF-8", "CP932", cp932, decoded)) throw std::runtime_error("not CP932 text");
    return decoded;
}

} // namespace datagen
