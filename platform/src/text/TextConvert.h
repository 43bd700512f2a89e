// Text conversion between the game's Shift-JIS (CP932) and UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Platform {

// CP932 bytes to UTF-8. Bytes that do not form a CP932 character become '?'.
void Cp932ToUtf8(std::string_view cp932, std::string& utf8);

// True when the byte starts a two-byte CP932 character.
inline bool IsCp932LeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// The length of the longest prefix of UTF-8 text that fits in limit bytes without splitting a
// character.
std::size_t Utf8PrefixLength(std::string_view text, std::size_t limit);

} // namespace Platform
