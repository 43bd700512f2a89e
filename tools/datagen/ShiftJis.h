#pragma once

#include <string>

namespace datagen {

// Converts UTF-8 text to CP932 (the Shift-JIS the game's data files use). Throws ConvertError naming
// file and line when the text is not valid UTF-8, holds a character CP932 lacks, or would not read
// back as the same text (the wave dash and its kin map ambiguously, so the two executables could
// disagree about them).
std::string EncodeCp932(const std::string& utf8, const std::string& file, int line);

// The reverse, for checks; throws std::runtime_error on bytes that are not CP932.
std::string DecodeCp932(const std::string& cp932);

} // namespace datagen
