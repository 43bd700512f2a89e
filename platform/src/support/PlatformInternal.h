// What the parts of the platform layer share with each other (not part of the API).
#pragma once

#include <string>

namespace Platform {

// The game's texts and paths arrive in the executable's encoding (Shift-JIS or UTF-8).
std::string GameTextToUtf8(const char* text);
// A path as the file system wants it (UTF-8).
std::string PathForFileSystem(const char* path);

bool IsHeadless();

// One stderr line naming a data file that could not be used, and why.
void ReportFileError(const char* path, const char* reason);

// Trace: "frame Operation args" lines, when EXB_TRACE or capture is on.
bool TraceEnabled();
void Trace(const char* operation, const std::string& arguments);
// A game text as it appears in the trace: double-quoted UTF-8.
std::string TraceQuote(const char* gameText);

} // namespace Platform
