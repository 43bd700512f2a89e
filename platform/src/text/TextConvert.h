// Text conversion between the game's Shift-JIS (CP932) and UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Platform {

// CP932 bytes to UTF-8. Bytes that do not form a CP932 character become '?'.
void Cp932ToUtf8(std::string_view cp932, std::string& utf8);
// UTF-8 to CP932, for tests and tools. Characters CP932 lacks become '?'.
void Utf8ToCp932(std::string_view utf8, std::string& cp932);

// True when the byte starts a two-byte CP932 character.
inline bool IsCp932LeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// The length of the longest prefix of text that fits in limit bytes without splitting a character
// of the given encoding.
std::size_t Cp932PrefixLength(std::string_view text, std::size_t limit);
std::size_t Utf8PrefixLength(std::string_view text, std::size_t limit);

} // namespace Platform
