// What the file-reading fuzz targets share: a scratch file that each input is written to, and a
// headless, unpaced platform started once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "DxLib.h"
#include "PlatformAutomation.h"

// fontconfig keeps its configuration in blocks that a leak check in the middle of a run takes for lost
// (they are released at exit); the platform starts loading it at start-up, so every target sees them.
extern "C" __attribute__((used)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace fuzz {

inline std::string& ScratchPath() {
    static std::string path;
    return path;
}

// Makes the scratch file (removed at exit) and starts the platform; aborts when either fails.
inline void StartHeadless(const char* name) {
    std::string pattern = std::string("/tmp/") + name + "-XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0) std::abort();
    close(fd);
    ScratchPath() = pattern;
    std::atexit([] { std::remove(ScratchPath().c_str()); });
    PlatformAutomation::SetHeadless(true);
    PlatformAutomation::SetUnpaced(true);
    if (DxLib_Init() != 0) std::abort();
}

// Replaces the scratch file's content with the input; its path.
inline const char* WriteScratch(const uint8_t* data, size_t size) {
    std::FILE* file = std::fopen(ScratchPath().c_str(), "wb");
    if (!file) std::abort();
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    return ScratchPath().c_str();
}

} // namespace fuzz
