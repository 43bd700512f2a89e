// Automation settings: environment first, programmatic overrides on top.
#include "support/Automation.h"
#include "support/Diagnostics.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sys/resource.h>
#include <optional>

namespace Platform {
namespace {

// Each optional stays unset until its setter runs, so Recompute can tell "not chosen" from a
// chosen false or empty value. Screenshots need no flag because they are appended to the
// environment's list rather than replacing it.
struct Overrides {
    std::optional<bool> headless;
    std::optional<bool> unpaced;
    std::optional<long> frameLimit;
    std::optional<std::pair<bool, int>> seed;
    std::optional<std::string> inputScript;
    std::vector<std::pair<long, std::string>> screenshots;
    std::optional<std::string> traceFile;
    std::optional<std::string> audioCapture;
    bool traceCapture = false;
    // Written only while the platform is stopped; read by any of its threads while it runs.
    std::optional<PlatformAutomation::Flavour> flavour;
};

// The game thread's, but for overrides.flavour, whose encoding the streaming thread and the workers read
// to name a file (ReportFileError): it is set before DxLib_Init starts them, or after DxLib_End.
struct State {
    // Cleared by ResetAutomationOverrides so the next Recompute reads the environment again.
    bool environmentRead = false;
    AutomationSettings environment;
    Overrides overrides;
    // The merged result Automation returns, rebuilt by every Recompute.
    AutomationSettings effective;
};

State& GetState() {
    static State state;
    return state;
}

bool EnvFlag(const char* name) {
    // On when present, non-empty and not exactly "0": "1", "yes" and "00" all count as on.
    const char* value = std::getenv(name);
    return value && value[0] != '\0' && std::string(value) != "0";
}

std::string EnvString(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool ParseLong(const std::string& text, long* value) {
    // Only a whole base-10 number in long's range passes. "12" passes, "12x" fails on end and an
    // out-of-range value fails through errno; strtol also accepts leading spaces.
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long parsed = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    *value = parsed;
    return true;
}

// "f:path[,f:path...]"; entries that do not parse are reported and skipped.
std::vector<std::pair<long, std::string>> ParseScreenshots(const std::string& text) {
    // For "10:a.png,,x:b.png" the first entry is kept, the empty one is skipped silently and the
    // third is reported. Only the first colon splits, and "5:" is rejected for having no path.
    std::vector<std::pair<long, std::string>> result;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t comma = text.find(',', start);
        std::string entry =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        start = comma == std::string::npos ? text.size() : comma + 1;
        std::size_t colon = entry.find(':');
        long frame = 0;
        if (colon == std::string::npos || !ParseLong(entry.substr(0, colon), &frame) || frame < 0 ||
            colon + 1 >= entry.size()) {
            if (!entry.empty()) ReportFileError(entry.c_str(), "EXB_SCREENSHOT entry is not frame:path");
            continue;
        }
        result.emplace_back(frame, entry.substr(colon + 1));
    }
    return result;
}

void ReadEnvironment(State& state) {
    AutomationSettings& env = state.environment;
    env = AutomationSettings{};
    env.headless = EnvFlag("EXB_HEADLESS");
    env.unpaced = EnvFlag("EXB_UNPACED");
    long value = 0;
    if (ParseLong(EnvString("EXB_FRAMES"), &value)) env.frameLimit = value;
    if (ParseLong(EnvString("EXB_SEED"), &value)) {
        env.seedOverride = true;
        env.seed = static_cast<int>(value);
    }
    env.inputScript = EnvString("EXB_INPUT");
    env.screenshots = ParseScreenshots(EnvString("EXB_SCREENSHOT"));
    env.traceFile = EnvString("EXB_TRACE");
    if (ParseLong(EnvString("EXB_LAUNCH_NS"), &value)) env.launchTimeNs = value;
    env.audioCapture = EnvString("EXB_AUDIO_CAPTURE");
    env.frameTimesFile = EnvString("EXB_FRAME_TIMES");
    state.environmentRead = true;
}

// Starts from a fresh copy of the environment each time, so overrides combine the same way
// whatever order they were set in.
void Recompute(State& state) {
    if (!state.environmentRead) ReadEnvironment(state);
    const Overrides& o = state.overrides;
    AutomationSettings s = state.environment;
    if (o.headless) s.headless = *o.headless;
    if (o.unpaced) s.unpaced = *o.unpaced;
    if (o.frameLimit) s.frameLimit = *o.frameLimit;
    if (o.seed) {
        s.seedOverride = o.seed->first;
        s.seed = o.seed->second;
    }
    if (o.inputScript) s.inputScript = *o.inputScript;
    s.screenshots.insert(s.screenshots.end(), o.screenshots.begin(), o.screenshots.end());
    if (o.traceFile) s.traceFile = *o.traceFile;
    if (o.audioCapture) s.audioCapture = *o.audioCapture;
    // traceCapture has no environment variable; only the override sets it.
    s.traceCapture = o.traceCapture;
    state.effective = std::move(s);
}

void Changed() {
    Recompute(GetState());
}

} // namespace

// Reads the environment lazily on the first call. The returned reference shows later changes,
// since every Recompute reassigns effective in place.
const AutomationSettings& Automation() {
    State& state = GetState();
    if (!state.environmentRead) Recompute(state);
    return state.effective;
}

void ReloadAutomationEnvironment() {
    State& state = GetState();
    ReadEnvironment(state);
    Recompute(state);
}

void ReportFirstFrame() {
    const long long launch = Automation().launchTimeNs;
    if (launch <= 0) return;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // Launch time is compared with CLOCK_REALTIME, so EXB_LAUNCH_NS must be wall-clock nanoseconds
    // since the epoch; a launch 0.25 s earlier prints 250.0 ms.
    const long long elapsed = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec - launch;
    // The main thread's CPU time beside it: steady on a busy machine, where the wall time is not.
    timespec cpu{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    const double cpuMs = static_cast<double>(cpu.tv_sec) * 1e3 + static_cast<double>(cpu.tv_nsec) / 1e6;
    // And its page faults: the cost of first touches, which varies most between machines.
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    std::fprintf(stderr,
                 "first frame %.1f ms after launch, %.1f ms of main thread CPU, %ld minor page faults\n",
                 static_cast<double>(elapsed) / 1e6, cpuMs, usage.ru_minflt);
}

bool IsHeadless() {
    return Automation().headless;
}

PlatformAutomation::Flavour CurrentFlavour() {
    const auto& chosen = GetState().overrides.flavour;
    // Read straight from the overrides rather than from effective, so SetFlavour applies on the
    // next call without a Recompute.
    return chosen ? *chosen : LinkedFlavour();
}

} // namespace Platform

namespace PlatformAutomation {

using Platform::GetState;

void SetFlavour(const Flavour& flavour) {
    // Unlike the other setters it does not call Changed, because the flavour is not part of
    // AutomationSettings.
    Platform::GetState().overrides.flavour = flavour;
}

void SetHeadless(bool headless) {
    // Each setter stores its override, then rebuilds effective at once so Automation sees it
    // immediately.
    Platform::GetState().overrides.headless = headless;
    Platform::Changed();
}

void SetUnpaced(bool unpaced) {
    Platform::GetState().overrides.unpaced = unpaced;
    Platform::Changed();
}

void SetFrameLimit(long frames) {
    Platform::GetState().overrides.frameLimit = frames;
    Platform::Changed();
}

void SetSeedOverride(bool enabled, int seed) {
    Platform::GetState().overrides.seed = std::make_pair(enabled, seed);
    Platform::Changed();
}

void SetInputScript(const std::string& path) {
    Platform::GetState().overrides.inputScript = path;
    Platform::Changed();
}

void AddScreenshot(long frame, const std::string& path) {
    // Appends, so repeated calls accumulate; ResetAutomationOverrides is the only place they are
    // dropped.
    Platform::GetState().overrides.screenshots.emplace_back(frame, path);
    Platform::Changed();
}

void SetTraceFile(const std::string& path) {
    Platform::GetState().overrides.traceFile = path;
    Platform::Changed();
}

void SetAudioCapture(const std::string& path) {
    Platform::GetState().overrides.audioCapture = path;
    Platform::Changed();
}

void SetTraceCapture(bool enabled) {
    Platform::GetState().overrides.traceCapture = enabled;
    Platform::Changed();
}

} // namespace PlatformAutomation

void Platform::ResetAutomationOverrides() {
    State& state = GetState();
    // Clears the flavour override too and forces a fresh environment read, leaving the settings of
    // a run with no overrides.
    state.overrides = Overrides{};
    state.environmentRead = false;
    Recompute(state);
}
