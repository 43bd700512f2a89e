// The work time of every frame, recorded when EXB_FRAME_TIMES names a file: the main thread's CPU
// time and the wall time from the end of one flip's pacing wait to the start of the next one's,
// waits in WaitTimer left out. The clock starts at the first ProcessMessage, so start-up (the
// loading before the frame loop) is not a frame. The file is written at DxLib_End, one line per
// frame: "<frame> <cpu ns> <wall ns> <end ns>", the last being CLOCK_MONOTONIC when the frame's work
// ended (for lining a profiler's samples up with frames).
#pragma once

#include <string>

namespace Platform::FrameTimes {

// At DxLib_Init: records into path from now on (empty: records nothing).
void Start(const std::string& path);
// At ProcessMessage: the first frame's work begins (later calls change nothing).
void BeginFirstFrame();
// Around a wait that is not the frame's work.
void PauseWork();
void ResumeWork();
// In ScreenFlip, before its pacing wait: the frame's work is over; the next one begins at the
// following ResumeWork.
void EndFrame();
// At DxLib_End: writes the file; false when it cannot be written.
bool Finish();

} // namespace Platform::FrameTimes
