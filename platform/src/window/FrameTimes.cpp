/*
 * Keeps one process-wide Recorder that adds up, per frame, the calling thread's CPU time and the
 * monotonic wall time spent between ResumeWork and PauseWork. BeginFirstFrame opens the first
 * stretch of work. EndFrame closes the current stretch, appends the frame's totals with an end
 * timestamp and zeroes the totals, and the next ResumeWork opens the following frame. Finish
 * writes one line per frame and resets the recorder. With an empty path, begun is never set, so no
 * frame is recorded.
 */
#include "window/FrameTimes.h"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <vector>

namespace Platform::FrameTimes {
namespace {

// Holds either clock readings (since) or accumulated durations (frame), depending on the field.
struct Sample {
    std::int64_t cpuNs;
    std::int64_t wallNs;
};

struct FrameRecord {
    Sample work;
    std::int64_t endNs; // CLOCK_MONOTONIC when the work ended, to line a profiler's samples up with frames
};

struct Recorder {
    std::string path;
    bool begun = false;
    bool working = false;
    Sample since{}; // the clocks when the current stretch of work began
    Sample frame{}; // this frame's work so far
    std::vector<FrameRecord> frames;
};

Recorder& GetRecorder() {
    static Recorder recorder;
    return recorder;
}

std::int64_t Now(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// CLOCK_THREAD_CPUTIME_ID measures only the calling thread, so the CPU time is that of whichever
// thread calls these functions.
Sample Clocks() {
    return Sample{Now(CLOCK_THREAD_CPUTIME_ID), Now(CLOCK_MONOTONIC)};
}

} // namespace

void Start(const std::string& path) {
    Recorder& recorder = GetRecorder();
    recorder = Recorder{};
    recorder.path = path;
    // An hour at 60 frames a second before the vector grows (a growth would show as a slow frame).
    if (!path.empty()) recorder.frames.reserve(216000);
}

void BeginFirstFrame() {
    Recorder& recorder = GetRecorder();
    if (recorder.path.empty() || recorder.begun) return;
    recorder.begun = true;
    ResumeWork();
}

// Does nothing when no stretch is open, so a PauseWork before BeginFirstFrame, or a second one in
// a row, changes nothing.
void PauseWork() {
    Recorder& recorder = GetRecorder();
    if (!recorder.working) return;
    const Sample now = Clocks();
    recorder.frame.cpuNs += now.cpuNs - recorder.since.cpuNs;
    recorder.frame.wallNs += now.wallNs - recorder.since.wallNs;
    recorder.working = false;
}

void ResumeWork() {
    Recorder& recorder = GetRecorder();
    if (!recorder.begun || recorder.working) return;
    recorder.since = Clocks();
    recorder.working = true;
}

void EndFrame() {
    Recorder& recorder = GetRecorder();
    if (!recorder.begun) return;
    PauseWork();
    // The end time is read after PauseWork's own clock read, so it lies just after the last
    // stretch's end.
    recorder.frames.push_back(FrameRecord{recorder.frame, Now(CLOCK_MONOTONIC)});
    recorder.frame = Sample{};
}

bool Finish() {
    Recorder& recorder = GetRecorder();
    if (recorder.path.empty()) return true;
    std::FILE* file = std::fopen(recorder.path.c_str(), "w");
    bool written = file != nullptr;
    // The loop stops at the first failed write, and written stays false through the fclose check.
    for (std::size_t i = 0; written && i < recorder.frames.size(); ++i) {
        const FrameRecord& record = recorder.frames[i];
        written = std::fprintf(file, "%zu %lld %lld %lld\n", i, static_cast<long long>(record.work.cpuNs),
                               static_cast<long long>(record.work.wallNs),
                               static_cast<long long>(record.endNs)) > 0;
    }
    if (file && std::fclose(file) != 0) written = false;
    if (!written)
        std::fprintf(stderr, "exbplatform: %s: cannot write the frame times\n", recorder.path.c_str());
    // Reset even after a failure, so the path is cleared and a later Finish without Start returns
    // true and writes nothing.
    recorder = Recorder{};
    return written;
}

} // namespace Platform::FrameTimes
