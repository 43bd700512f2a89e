// The recorded-input reader on arbitrary bytes: written to a file, loaded as the tutorial and the
// demonstration load theirs, then played back for a bounded number of updates.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "DxLib.h"
#include "InputManager.h"
#include "PlatformAutomation.h"

namespace {

std::string g_path;

// Enough to run through every event of a short recording; frames far beyond are not waited for.
constexpr int kMaxUpdates = 300;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char pattern[] = "/tmp/fuzz_recorded_input-XXXXXX";
    const int fd = mkstemp(pattern);
    if (fd < 0) {
        std::abort();
    }
    close(fd);
    g_path = pattern;
    std::atexit([] { std::remove(g_path.c_str()); });
    PlatformAutomation::SetHeadless(true);
    PlatformAutomation::SetUnpaced(true);
    if (DxLib_Init() != 0) {
        std::abort();
    }
    InputManager::Instance().InitializeData();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::FILE* file = std::fopen(g_path.c_str(), "wb");
    if (!file) {
        std::abort();
    }
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    InputManager& input = InputManager::Instance();
    if (!input.LoadEmulateFile(g_path.c_str())) {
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
