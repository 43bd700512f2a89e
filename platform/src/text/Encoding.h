// The game's texts and paths arrive in the executable's encoding (Shift-JIS in Brisel, UTF-8 in
// BriselSub); the rest of the platform works in UTF-8.
#pragma once

#include <string>

#include "PlatformAutomation.h"

namespace Platform {

std::string GameTextToUtf8(const char* text);
// A path as the file system wants it (UTF-8).
std::string PathForFileSystem(const char* path);
// The encoding that the linked encoding library fixes (EncodingShiftJis.cpp or EncodingUtf8.cpp).
PlatformAutomation::TextEncoding LinkedTextEncoding();

} // namespace Platform
