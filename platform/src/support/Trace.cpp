// The call trace (EXB_TRACE=path, or captured in memory by tests).
//
// Format: one line per traced call, fields separated by single spaces:
//   <frame> <Operation> <arg> <arg> ...
// - frame: the number of ScreenFlip calls made so far (0 before the first flip).
// - Operation: the platform operation's name as the game calls it.
// - integers in decimal (colour words too, e.g. GetColor(255, 0, 0) is 16711680);
//   floating-point arguments with printf's %g.
// - texts in double quotes, converted to UTF-8; '\' '"' and line ends are escaped as \\ \" \n \r.
// - DrawFormatString shows the text as formatted, not the format.
// - loads end with "->" and the handle(s) they returned:
//     0 LoadGraph "graphics/title.png" -> 3
//     0 LoadDivGraph "graphics/1gou.png" 3 3 1 64 64 -> 5 6 7
//     0 MakeScreen 640 480 0 -> 8
//   a failed LoadDivGraph shows "-> -1".
// Every call is traced as made, also when its handle is invalid or the platform is not started.
#include "support/Trace.h"
#include "support/Automation.h"
#include "text/Encoding.h"
#include "window/Window.h"

#include <cstdio>
#include <cstdlib>

namespace Platform {
namespace {

struct TraceState {
    std::FILE* file = nullptr;
    std::string openPath;
    std::vector<std::string> captured;
    std::string line;
};

TraceState& GetTrace() {
    // Never destroyed: calls may trace while other static objects are being torn down.
    static TraceState* state = new TraceState;
    return *state;
}

void CloseFile(TraceState& state) {
    if (state.file) std::fclose(state.file);
    state.file = nullptr;
    state.openPath.clear();
}

// Writes out the file when the process ends without DxLib_End.
void CloseAtExit() {
    CloseFile(GetTrace());
}

} // namespace

bool TraceEnabled() {
    const AutomationSettings& settings = Automation();
    return settings.traceCapture || !settings.traceFile.empty();
}

void Trace(const char* operation, const std::string& arguments) {
    const AutomationSettings& settings = Automation();
    if (!settings.traceCapture && settings.traceFile.empty()) return;
    TraceState& state = GetTrace();
    state.line.clear();
    state.line += std::to_string(FlipCount());
    state.line += ' ';
    state.line += operation;
    if (!arguments.empty()) {
        state.line += ' ';
        state.line += arguments;
    }
    if (!settings.traceFile.empty()) {
        if (state.openPath != settings.traceFile) {
            CloseFile(state);
            static bool closeRegistered = (std::atexit(CloseAtExit), true);
            (void)closeRegistered;
            state.file = std::fopen(settings.traceFile.c_str(), "w");
            if (!state.file) {
                std::fprintf(stderr, "exbplatform: %s: cannot write the trace\n", settings.traceFile.c_str());
            }
            state.openPath = settings.traceFile;
        }
        if (state.file) {
            std::fputs(state.line.c_str(), state.file);
            std::fputc('\n', state.file);
        }
    }
    if (settings.traceCapture) state.captured.push_back(state.line);
}

std::string TraceQuote(const char* gameText) {
    std::string utf8 = GameTextToUtf8(gameText);
    std::string quoted;
    quoted.reserve(utf8.size() + 2);
    quoted += '"';
    for (char c : utf8) {
        switch (c) {
        case '\\':
            quoted += "\\\\";
            break;
        case '"':
            quoted += "\\\"";
            break;
        case '\n':
            quoted += "\\n";
            break;
        case '\r':
            quoted += "\\r";
            break;
        default:
            quoted += c;
        }
    }
    quoted += '"';
    return quoted;
}

void FlushTrace() {
    TraceState& state = GetTrace();
    if (state.file) std::fflush(state.file);
}

void ResetTrace() {
    TraceState& state = GetTrace();
    CloseFile(state);
    state.captured.clear();
}

} // namespace Platform

std::vector<std::string> PlatformAutomation::TakeTrace() {
    std::vector<std::string> lines;
    lines.swap(Platform::GetTrace().captured);
    return lines;
}
