/*
 * Serves the game's keyboard and pad queries from live SDL devices or from injected input, all
 * through one shared InputState. Start opens the pads already present, and HandleEvent opens or
 * closes pads as they are plugged in or removed. GetHitKeyStateAll and GetJoypadInputState read
 * the devices until something sets injecting. From then on they return only injectedKeys and
 * injectedPad, until ClearInjectedInput. Injected input comes either from the PlatformAutomation
 * setters or from a script that LoadScript parses and OnFlip replays, one flip count at a time.
 */
#include "input/Input.h"
#include "DxLib.h"
#include "PlatformAutomation.h"
#include "files/Files.h"
#include "support/Diagnostics.h"
#include "window/Window.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <sstream>
#include <vector>

namespace Platform::Input {
namespace {

// A stick must leave about a third of its travel before it counts as a direction.
constexpr int kStickDeadZone = 11000;
// Key codes 0 to 255 address keyboard slots, and codes from 256 to 287 address the 32 pad bits
// (see ApplyKey).
constexpr int kKeyCount = 256;
constexpr int kPadBitCount = 32;

// Position i in this list becomes bit PAD_INPUT_1 << i in FoldPad, so reordering it changes every
// button's bit.
constexpr SDL_GameControllerButton kButtonOrder[] = {
    SDL_CONTROLLER_BUTTON_A,
    SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_BACK,
    SDL_CONTROLLER_BUTTON_LEFTSTICK,
    SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_RIGHTSTICK,
};

// One scripted change: once flip `frame` is reached, `key` (a keyboard slot or a pad-bit code)
// goes down or up.
struct ScriptEvent {
    long frame;
    int key;
    bool down;
};

struct InputState {
    bool started = false;
    std::vector<SDL_GameController*> controllers; // pad 1 first

    bool injecting = false;
    std::array<char, kKeyCount> injectedKeys{};
    int injectedPad = 0;

    std::vector<ScriptEvent> script;
    // Index of the first script event not yet applied; the script is sorted by frame, so every
    // event before it is already in effect.
    std::size_t nextEvent = 0;
};

InputState& GetInput() {
    static InputState state;
    return state;
}

// Compares joystick instance IDs, so a pad opened by Start and then reported again by a
// device-added event stays open only once; a failed open is ignored.
void OpenController(InputState& state, int deviceIndex) {
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (SDL_GameController* controller : state.controllers) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)) == id) return;
    }
    if (SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex))
        state.controllers.push_back(controller);
}

// Erasing shifts later pads down one index, so after pad 1 is removed the old pad 2 answers as pad
// 1; unknown IDs are ignored.
void CloseController(InputState& state, SDL_JoystickID id) {
    auto it = std::find_if(state.controllers.begin(), state.controllers.end(), [id](SDL_GameController* c) {
        return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id;
    });
    if (it == state.controllers.end()) return;
    SDL_GameControllerClose(*it);
    state.controllers.erase(it);
}

int ReadController(SDL_GameController* controller) {
    PadReading reading;
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
        reading.buttons[b] =
            SDL_GameControllerGetButton(controller, static_cast<SDL_GameControllerButton>(b)) != 0;
    }
    reading.leftX = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX);
    reading.leftY = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY);
    return FoldPad(reading);
}

// Example: key 65 sets slot 65, key 260 sets pad bit 1u << 4 (0x10), and key 300 is ignored;
// unsigned arithmetic keeps bit 31 well defined.
void ApplyKey(InputState& state, int key, bool down) {
    if (key >= 0 && key < kKeyCount) {
        state.injectedKeys[key] = down ? 1 : 0;
    } else if (key >= kKeyCount && key < kKeyCount + kPadBitCount) {
        unsigned int bit = 1u << (key - kKeyCount);
        state.injectedPad = static_cast<int>(down ? (static_cast<unsigned int>(state.injectedPad) | bit)
                                                  : (static_cast<unsigned int>(state.injectedPad) & ~bit));
    }
}

} // namespace

// The d-pad and the stick are ORed, so either one gives a direction. The stick needs to pass the
// dead zone strictly: leftX -12000 sets left, while -11000 does not.
int FoldPad(const PadReading& reading) {
    int bits = 0;
    if (reading.buttons[SDL_CONTROLLER_BUTTON_DPAD_DOWN] || reading.leftY > kStickDeadZone)
        bits |= PAD_INPUT_DOWN;
    if (reading.buttons[SDL_CONTROLLER_BUTTON_DPAD_LEFT] || reading.leftX < -kStickDeadZone)
        bits |= PAD_INPUT_LEFT;
    if (reading.buttons[SDL_CONTROLLER_BUTTON_DPAD_RIGHT] || reading.leftX > kStickDeadZone)
        bits |= PAD_INPUT_RIGHT;
    if (reading.buttons[SDL_CONTROLLER_BUTTON_DPAD_UP] || reading.leftY < -kStickDeadZone)
        bits |= PAD_INPUT_UP;
    for (std::size_t i = 0; i < std::size(kButtonOrder); ++i) {
        if (reading.buttons[kButtonOrder[i]]) bits |= PAD_INPUT_1 << i;
    }
    return bits;
}

// started is set even without devices, so the keyboard can be read; with useDevices false, no pad
// is opened.
void Start(bool useDevices) {
    InputState& state = GetInput();
    state.started = true;
    if (!useDevices) return;
    SDL_GameControllerEventState(SDL_ENABLE);
    // Pads present at start-up also arrive as device-added events; opening twice is avoided.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i)) OpenController(state, i);
    }
}

// After this, GetHitKeyStateAll returns -1 with all keys clear, unless input is being injected.
void Stop() {
    InputState& state = GetInput();
    for (SDL_GameController* controller : state.controllers)
        SDL_GameControllerClose(controller);
    state.controllers.clear();
    state.started = false;
}

void HandleEvent(const SDL_Event& event) {
    InputState& state = GetInput();
    if (event.type == SDL_CONTROLLERDEVICEADDED) OpenController(state, event.cdevice.which);
    if (event.type == SDL_CONTROLLERDEVICEREMOVED) CloseController(state, event.cdevice.which);
}

bool LoadScript(const std::string& path) {
    PlatformAutomation::ClearInjectedInput();
    InputState& state = GetInput();
    state.injecting = true;
    // In the recorded-input format, so within the limit of the game's text files; refused, no key is held.
    std::vector<std::uint8_t> bytes;
    std::string reason;
    if (!ReadWholeFile(path, kMaxTextFileBytes, "an input script", bytes, reason)) {
        ReportFileError(path.c_str(), reason.c_str());
        return false;
    }
    std::istringstream file(std::string(bytes.begin(), bytes.end()));
    std::string line;
    long count = 0;
    // The first line gives the event count. If it does not parse, count stays 0 and no event
    // loads; lines past the count are ignored, and malformed lines are skipped but still use up
    // the count.
    if (std::getline(file, line)) std::sscanf(line.c_str(), "%ld", &count);
    for (long i = 0; i < count && std::getline(file, line); ++i) {
        long frame = 0;
        int key = 0, value = 0;
        if (std::sscanf(line.c_str(), "%ld,%d,%d", &frame, &key, &value) != 3) continue;
        // Only the low byte of value decides: 1 is down, while 256 counts as up.
        state.script.push_back(ScriptEvent{frame, key, (value & 0xFF) != 0});
    }
    // A stable sort keeps file order within one frame, so a down followed by an up on the same
    // frame leaves the key up.
    std::stable_sort(state.script.begin(), state.script.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    // Applies at once every event due at or before the current flip, including those of frame 0.
    OnFlip(FlipCount());
    return true;
}

void OnFlip(long flipCount) {
    InputState& state = GetInput();
    // nextEvent only moves forward, so each event is applied once; a smaller flipCount than before
    // applies nothing.
    while (state.nextEvent < state.script.size() && state.script[state.nextEvent].frame <= flipCount) {
        const ScriptEvent& event = state.script[state.nextEvent++];
        ApplyKey(state, event.key, event.down);
    }
}

} // namespace Platform::Input

using Platform::Input::GetInput;
using Platform::Input::InputState;

// keyStates needs kKeyCount bytes. Scancodes whose DirectInputCode is 0 are skipped, so slot 0 is
// never set from the keyboard.
int GetHitKeyStateAll(char* keyStates) {
    if (!keyStates) return -1;
    InputState& state = GetInput();
    if (state.injecting) {
        std::copy(state.injectedKeys.begin(), state.injectedKeys.end(), keyStates);
        return 0;
    }
    std::fill(keyStates, keyStates + Platform::Input::kKeyCount, 0);
    if (!state.started) return -1;
    int count = 0;
    const Uint8* pressed = SDL_GetKeyboardState(&count);
    for (int scancode = 0; scancode < count; ++scancode) {
        if (!pressed[scancode]) continue;
        int code = Platform::Input::DirectInputCode(scancode);
        if (code != 0) keyStates[code] = 1;
    }
    return 0;
}

int GetJoypadInputState(int inputType) {
    InputState& state = GetInput();
    // Injection covers pad 1 only; every other pad reads 0.
    if (state.injecting) return inputType == DX_INPUT_PAD1 ? state.injectedPad : 0;
    int index = inputType - DX_INPUT_PAD1;
    // A pad number outside the open controllers reads as 0 rather than failing.
    if (!state.started || index < 0 || index >= static_cast<int>(state.controllers.size())) return 0;
    return Platform::Input::ReadController(state.controllers[index]);
}

namespace PlatformAutomation {

// Turns on injection, so live devices stop being read; the other injected keys keep their values.
void SetInjectedKey(int keyCode, bool down) {
    InputState& state = GetInput();
    state.injecting = true;
    Platform::Input::ApplyKey(state, keyCode, down);
}

// Replaces all pad bits at once, unlike SetInjectedKey, which changes one bit.
void SetInjectedPad(int bits) {
    InputState& state = GetInput();
    state.injecting = true;
    state.injectedPad = bits;
}

// Returns reading to live devices and drops any loaded script, so OnFlip has nothing to apply.
void ClearInjectedInput() {
    InputState& state = GetInput();
    state.injecting = false;
    state.injectedKeys.fill(0);
    state.injectedPad = 0;
    state.script.clear();
    state.nextEvent = 0;
}

} // namespace PlatformAutomation
