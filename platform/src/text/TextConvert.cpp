#include "text/TextConvert.h"

#include <cerrno>
#include <iconv.h>

namespace Platform {
namespace {

// One converter per thread: iconv descriptors keep state and the sound thread may
// convert paths too.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    void Convert(std::string_view in, std::string& out) {
        out.clear();
        if (cd_ == reinterpret_cast<iconv_t>(-1)) {
            out.assign(in);
            return;
        }
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in.data());
        std::size_t srcLeft = in.size();
        char chunk[256];
        while (srcLeft > 0) {
            char* dst = chunk;
            std::size_t dstLeft = sizeof chunk;
            std::size_t result = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            out.append(chunk, dst - chunk);
            if (result == static_cast<std::size_t>(-1)) {
                if (errno == E2BIG) continue;
                // Invalid or cut-off input: mark it and go on after the offending byte.
                out.push_back('?');
                ++src;
                --srcLeft;
                iconv(cd_, nullptr, nullptr, nullptr, nullptr);
            }
        }
    }

private:
    iconv_t cd_;
};

} // namespace

void Cp932ToUtf8(std::string_view cp932, std::string& utf8) {
    thread_local Converter converter("UTF-8", "CP932");
    converter.Convert(cp932, utf8);
}

std::size_t Utf8PrefixLength(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return text.size();
    std::size_t end = limit;
    // Step back over continuation bytes so that no sequence is cut.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return end;
}

} // namespace Platform
