// The game's texts and paths arrive in the encoding of the executable's flavour (Shift-JIS in
// Brisel, UTF-8 in BriselSub); the rest of the platform works in UTF-8.
#pragma once

#include <string>

namespace Platform {

std::string GameTextToUtf8(const char* text);
// A path as the file system wants it (UTF-8).
std::string PathForFileSystem(const char* path);

} // namespace Platform
