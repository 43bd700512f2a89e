#pragma once

// Reading the generated map/ text files the way the game expects them: CR LF lines, no BOM,
// Shift-JIS (CP932) text.
#include <cerrno>
#include <fstream>
#include <iconv.h>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace textlines {

inline std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Splits a whole file into lines; every line must end in CR LF (a lone CR or LF is an error).
// Returns the error in `error` and the lines read so far.
inline std::vector<std::string> SplitCrLf(const std::string& bytes, std::string& error) {
    std::vector<std::string> lines;
    std::string current;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char ch = bytes[i];
        if (ch == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            lines.push_back(current);
            current.clear();
            ++i;
        } else if (ch == '\r' || ch == '\n') {
            error = "line " + std::to_string(lines.size() + 1) + " has a bare CR or LF";
            return lines;
        } else {
            current += ch;
        }
    }
    if (!current.empty()) error = "the last line does not end in CR LF";
    return lines;
}

// CP932 → UTF-8; nullopt when the bytes are not valid CP932.
inline std::optional<std::string> DecodeCp932(const std::string& bytes) {
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string in = bytes, out;
    char* inPtr = in.data();
    size_t inLeft = in.size();
    bool ok = true;
    while (inLeft > 0 && ok) {
        char buffer[256];
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) && errno != E2BIG)
            ok = false;
        out.append(buffer, static_cast<size_t>(outPtr - buffer));
    }
    iconv_close(cd);
    if (!ok) return std::nullopt;
    return out;
}

// Width of a CP932 text at the game's font size 18: about 18 px a double-byte character and at most
// 10 px an ASCII one (a conservative estimate; the glyphs of the proportional font are narrower).
inline int EstimatedWidth(const std::string& cp932) {
    int width = 0;
    for (std::size_t i = 0; i < cp932.size(); ++i) {
        const auto byte = static_cast<unsigned char>(cp932[i]);
        const bool lead = (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
        if (lead) {
            width += 18;
            ++i;
        } else {
            width += 10;
        }
    }
    return width;
}

} // namespace textlines
