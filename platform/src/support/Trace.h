// The call trace: "frame Operation args" lines, when EXB_TRACE or a test's capture is on (the format is
// described in Trace.cpp).
#pragma once

#include <string>

namespace Platform {

bool TraceEnabled();
void Trace(const char* operation, const std::string& arguments);
// A game text as it appears in the trace: double-quoted UTF-8.
std::string TraceQuote(const char* gameText);
// Closes the trace file and drops captured lines.
void ResetTrace();
// Writes buffered trace lines out.
void FlushTrace();

} // namespace Platform
