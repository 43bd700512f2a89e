// Test and automation controls of the platform layer. The game never includes this header.
//
// The same controls are read from the environment at DxLib_Init:
//   EXB_HEADLESS=1      no window: SDL's dummy video driver, software renderer, dummy audio
//   EXB_UNPACED=1       ScreenFlip does not wait
//   EXB_FRAMES=N        ProcessMessage reports the end once N frames have been flipped
//   EXB_INPUT=path      real input scripted from a file in the recorded-input format
//                       (count line, then "frame,key,state," lines); frame f takes effect from
//                       the f-th ScreenFlip on; keys 0-255 keyboard, 256 + k pad bit k
//   EXB_SCREENSHOT=f:path[,f:path...]   PNG of the picture the f-th ScreenFlip (from 0) shows
//   EXB_SEED=n          SRand uses n instead of its argument
//   EXB_TRACE=path      one line per traced call: "frame Operation arg arg ..."
//   EXB_LAUNCH_NS=t     t: when the process was launched, in nanoseconds of CLOCK_REALTIME (as
//                       `date +%s%N` gives it); the first ScreenFlip then writes
//                       "first frame <ms> ms after launch, <ms> ms of main thread CPU" to
//                       standard error
//   EXB_FRAME_TIMES=path  the work time of every frame, written at DxLib_End, one line per frame:
//                       "<frame> <cpu ns> <wall ns> <end ns>" (end: CLOCK_MONOTONIC when the work
//                       ended, to line a profiler's samples up with frames); work is the main thread's CPU
//                       time (and the wall time beside it) from the end of one flip's pacing wait to the
//                       start of the next one's, waits in WaitTimer left out; the first frame begins at the
//                       first ProcessMessage, so the loading before the frame loop is not counted
//   EXB_AUDIO_CAPTURE=path  the mixed sound goes into a 16-bit stereo WAV file at 44100 Hz instead of
//                       the audio device; every ScreenFlip mixes exactly its 1/60 s (735 frames), so
//                       a run with the same input and seed captures the same samples, and a sound
//                       played after f flips starts at sample f * 735
// Functions here set the same things programmatically; call the Set* ones before DxLib_Init.
#pragma once

#include <string>
#include <vector>

namespace PlatformAutomation {

enum class TextEncoding { ShiftJis, Utf8 };

// What sets the two executables apart, fixed by the flavour library each links: exbplatform_brisel
// or exbplatform_briselsub (src/support/FlavourBrisel.cpp, FlavourBriselSub.cpp). The tests link
// BriselSub's.
struct Flavour {
    TextEncoding encoding = TextEncoding::Utf8; // of the game's texts and paths
    // ScreenFlip paces to the vertical blank of a 60 Hz display, else to 60 frames a second by a timer.
    bool pacedFlip = false;
    // ProcessMessage waits while the window is inactive (not when headless).
    bool pauseWhileInactive = false;
};

// Replaces the linked flavour until Reset; tests name the parts they mean ({.pacedFlip = true}).
// Set before DxLib_Init.
void SetFlavour(const Flavour& flavour);

// Set before DxLib_Init. They override the environment.
void SetHeadless(bool headless);
void SetUnpaced(bool unpaced);
void SetFrameLimit(long frames); // <= 0: no limit
void SetSeedOverride(bool enabled, int seed);
void SetInputScript(const std::string& path);
void AddScreenshot(long frame, const std::string& path);
void SetAudioCapture(const std::string& path); // empty: none

// Real input injected by a test; it replaces the devices' state until ClearInjectedInput.
void SetInjectedKey(int keyCode, bool down);
void SetInjectedPad(int bits);
void ClearInjectedInput();

// Trace: lines "frame Operation args..." as EXB_TRACE writes them.
void SetTraceFile(const std::string& path);
void SetTraceCapture(bool enabled);   // keep lines in memory for TakeTrace
std::vector<std::string> TakeTrace(); // the captured lines since the last call

// Observation.
long GetFlipCount();
bool IsInitialized();
bool IsQuitRequested();
bool IsFullScreen();
std::string GetWindowTitle(); // as UTF-8
void GetWindowSize(int* width, int* height);
unsigned int ReadPixel(int x, int y);         // 0xRRGGBB of the back buffer as drawn so far
bool SaveScreenshot(const std::string& path); // the back buffer as drawn so far, PNG

// Ends a started platform and brings every control, and every setting that outlives DxLib_End (the
// window, the background colour, fonts, the text files' character set, the sound load type, the
// flavour), back to how a run starts. Tests call it between cases.
void Reset();

} // namespace PlatformAutomation
