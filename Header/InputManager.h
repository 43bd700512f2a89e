// Keyboard and pad 1, folded into 256 key codes with held-frame counters, and playback of
// recorded key transitions in place of the real input.
#pragma once

#include <map>
#include <vector>

// One recorded key transition.
struct EmulateEvent {
    int frame = 0; // the replay frame in which it applies
    int state = 0; // low 8 bits non-zero: held
    int key = 0;   // key code
};

class InputManager {
public:
    static constexpr int KeyCount = 256;

    static InputManager& Instance();

    // Clears the held counters and enters the pad bits; once at start-up.
    void InitializeData();
    // Reads the devices, advances the counters and the playback; once a frame outside transitions.
    void Update();

    // Replay-aware while a playback runs.
    bool KeyPressed(int key) const;
    bool KeyPressedOnce(int key) const;
    // Always the real input.
    bool KeyPressedOnce_Actual(int key) const;
    bool GetResetRequestStatus() const;

    bool LoadEmulateFile(const char* path);
    void StartEmulate();
    void EndEmulate();
    bool IsEmulating() const { return emulating; }

    InputManager(const InputManager&) = delete;
    InputManager& operator=(const InputManager&) = delete;

private:
    InputManager() = default;
    ~InputManager() = default;

    int keyFrames[KeyCount] = {};
    unsigned char keyState[KeyCount] = {};
    bool emulating = false;
    unsigned char emulateKeyState[KeyCount] = {};
    int emulateKeyFrames[KeyCount] = {};
    int padState = 0;
    std::map<int, int> padBits;
    int emulateFrame = -1;
    int emulateEventIndex = 0;
    int emulateEventCount = 0;
    std::vector<EmulateEvent> emulateEvents;
};
