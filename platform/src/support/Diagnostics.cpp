#include "support/Diagnostics.h"
#include "DxLib.h"
#include "text/Encoding.h"

#include <cstdio>

namespace Platform {

void ReportFileError(const char* path, const char* reason) {
    std::string shown = path ? GameTextToUtf8(path) : std::string("(null)");
    std::fprintf(stderr, "exbplatform: %s: %s\n", shown.c_str(), reason ? reason : "cannot be used");
}

} // namespace Platform

void OutputDebugString(const char* text) {
    if (!text) return;
    std::string shown = Platform::GameTextToUtf8(text);
    // As a debugger would show it: the text exactly, line ends included by the caller.
    std::fputs(shown.c_str(), stderr);
}
