#include "InputManager.h"

#include <cstdio>

#include "DxLib.h"

namespace {

bool ValidKey(int key) {
    return key >= 0 && key < InputManager::KeyCount;
}

// The reset chord on the pad: down with the third and the fifth to eighth buttons.
constexpr int kPadResetChord = 0xF41;

} // namespace

InputManager& InputManager::Instance() {
    static InputManager instance;
    return instance;
}

void InputManager::InitializeData() {
    for (int i = 0; i < KeyCount; ++i) {
        keyFrames[i] = 0;
        emulateKeyFrames[i] = 0;
    }
    padBits.clear();
    padBits[KEY_INPUT_Z] = PAD_INPUT_1;
    padBits[KEY_INPUT_X] = PAD_INPUT_2;
    padBits[KEY_INPUT_ESCAPE] = PAD_INPUT_9;
    padBits[KEY_INPUT_UP] = PAD_INPUT_UP;
    padBits[KEY_INPUT_DOWN] = PAD_INPUT_DOWN;
    padBits[KEY_INPUT_LEFT] = PAD_INPUT_LEFT;
    padBits[KEY_INPUT_RIGHT] = PAD_INPUT_RIGHT;
}

void InputManager::Update() {
    GetHitKeyStateAll(reinterpret_cast<char*>(keyState));
    padState = GetJoypadInputState(DX_INPUT_PAD1);
    for (const auto& [key, bit] : padBits) {
        if ((padState & bit) != 0) {
            keyState[key] = static_cast<unsigned char>(keyState[key] + 1);
        }
    }
    for (int i = 0; i < KeyCount; ++i) {
        keyFrames[i] = keyState[i] != 0 ? keyFrames[i] + 1 : 0;
    }

    if (!emulating) {
        return;
    }
    emulateFrame += 1;
    for (int i = emulateEventIndex; i < emulateEventCount; ++i) {
        const EmulateEvent& event = emulateEvents[static_cast<size_t>(i)];
        if (event.frame > emulateFrame) {
            break;
        }
        if (event.frame == emulateFrame) {
            // A key code outside the table is consumed like any event but changes no key.
            if (ValidKey(event.key)) {
                emulateKeyState[event.key] = static_cast<unsigned char>(event.state & 0xFF);
            }
            emulateEventIndex = i;
        }
    }
    for (int i = 0; i < KeyCount; ++i) {
        emulateKeyFrames[i] = emulateKeyState[i] != 0 ? emulateKeyFrames[i] + 1 : 0;
    }
    if (emulateEventIndex == emulateEventCount - 1) {
        emulating = false;
    }
}

bool InputManager::KeyPressed(int key) const {
    if (!ValidKey(key)) {
        return false;
    }
    return (emulating ? emulateKeyFrames[key] : keyFrames[key]) >= 1;
}

bool InputManager::KeyPressedOnce(int key) const {
    if (!ValidKey(key)) {
        return false;
    }
    return (emulating ? emulateKeyFrames[key] : keyFrames[key]) == 1;
}

bool InputManager::KeyPressedOnce_Actual(int key) const {
    return ValidKey(key) && keyFrames[key] == 1;
}

bool InputManager::GetResetRequestStatus() const {
    if (keyFrames[KEY_INPUT_E] > 0 && keyFrames[KEY_INPUT_S] > 0 && keyFrames[KEY_INPUT_C] > 0) {
        return true;
    }
    return (padState & kPadResetChord) == kPadResetChord;
}

bool InputManager::LoadEmulateFile(const char* path) {
    std::vector<EmulateEvent>().swap(emulateEvents);
    emulateEventCount = 0;

    const int file = FileRead_open(path, 0);
    if (file == 0 || file == -1) {
        return false;
    }

    char line[256];
    int count = 0;
    if (FileRead_gets(line, sizeof line, file) < 0 || std::sscanf(line, "%d", &count) != 1 || count < 0) {
        // No usable count: no events, as for a count of 0.
        count = 0;
    }

    // Events past the last line repeat the last event read, in its frame. All such copies apply
    // together and the last of them ends the playback, so one copy stands for them all: a count
    // far beyond the file costs no memory. The copy is still needed: the playback ends when the
    // index of the event applied last is the final one, and that index starts at 0, so a list
    // cut to a single line read would end in the first update instead of in that line's frame.
    EmulateEvent event;
    for (int i = 0; i < count; ++i) {
        line[0] = '\0';
        const bool endOfFile = FileRead_gets(line, sizeof line, file) < 0;
        if (!endOfFile) {
            // A field the line does not give keeps the previous event's value.
            std::sscanf(line, "%d,%d,%d,", &event.frame, &event.key, &event.state);
        }
        // With no event line at all, the copy holds the starting values 0.
        emulateEvents.push_back(event);
        if (endOfFile) {
            break;
        }
    }
    emulateEventCount = static_cast<int>(emulateEvents.size());

    FileRead_close(file);
    return true;
}

void InputManager::StartEmulate() {
    emulating = true;
    emulateFrame = -1;
    emulateEventIndex = 0;
    for (unsigned char& state : emulateKeyState) {
        state = 0;
    }
}

void InputManager::EndEmulate() {
    emulating = false;
}
