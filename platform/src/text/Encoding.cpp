// The game's texts and paths arrive in the executable's encoding; the rest of the platform works in UTF-8.
#include "text/Encoding.h"
#include "support/Automation.h"
#include "text/TextConvert.h"

namespace Platform {

std::string GameTextToUtf8(const char* text) {
    if (!text) return {};
    if (CurrentFlavour().encoding == PlatformAutomation::TextEncoding::Utf8) return text;
    std::string utf8;
    Cp932ToUtf8(text, utf8);
    return utf8;
}

std::string PathForFileSystem(const char* path) {
    return GameTextToUtf8(path);
}

} // namespace Platform
