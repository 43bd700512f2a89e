// Keyboard and pad state for GetHitKeyStateAll and GetJoypadInputState, and the injected input
// of automation that replaces them.
#pragma once

#include <SDL.h>
#include <string>

namespace Platform::Input {

void Start(bool useDevices);
void Stop();
void HandleEvent(const SDL_Event& event);
// Loads an EXB_INPUT script and applies its frame-0 events; false when it cannot be read.
bool LoadScript(const std::string& path);
// Applies the script's events for the given number of flips made.
void OnFlip(long flipCount);

// SDL scancode to DirectInput code (0 for keys without one).
int DirectInputCode(int scancode);

} // namespace Platform::Input

namespace Platform::Input {

// What one game controller reports, as GetJoypadInputState folds it.
struct PadReading {
    bool buttons[SDL_CONTROLLER_BUTTON_MAX] = {};
    Sint16 leftX = 0;
    Sint16 leftY = 0;
};

// The pad bits: directions 1 down, 2 left, 4 right, 8 up (from the d-pad or the left stick beyond
// its dead zone); buttons from 0x10 up in the order A, B, X, Y, LB, RB, back, left stick, start,
// right stick, so that start is the ninth button (0x1000).
int FoldPad(const PadReading& reading);

} // namespace Platform::Input
