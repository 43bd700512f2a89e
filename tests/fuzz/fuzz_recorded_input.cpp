// The recorded-input reader on arbitrary bytes: written to a file, loaded as the tutorial and the
// demonstration load theirs, then played back for a bounded number of updates.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "DxLib.h"
#include "FuzzSupport.h"
#include "InputManager.h"
#include "PlatformAutomation.h"

namespace {

// Enough to run through every event of a short recording; frames far beyond are not waited for.
constexpr int kMaxUpdates = 300;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartHeadless("fuzz_recorded_input");
    InputManager::Instance().InitializeData();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* path = fuzz::WriteScratch(data, size);

    InputManager& input = InputManager::Instance();
    if (!input.LoadEmulateFile(path)) {
        std::abort(); // the file exists: the reader must take it
    }
    input.StartEmulate();
    for (int update = 0; update < kMaxUpdates && input.IsEmulating(); ++update) {
        input.Update();
        for (int key = -1; key <= InputManager::KeyCount; ++key) {
            // Replayed states stay within what a key can be: pressed once implies held.
            if (input.KeyPressedOnce(key) && !input.KeyPressed(key)) {
                std::abort();
            }
        }
    }
    input.EndEmulate();
    return 0;
}
