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

// The platform loads fontconfig's configuration at start-up (FcInitLoadConfigAndFonts, on a worker).
// The leak check that libFuzzer makes in mid-run takes two of its blocks (288 bytes) for lost,
// however long after the load it comes; the check at exit, after FcFini, finds nothing. The
// suppression names that function only: a fontconfig object that our code forgets to free is still
// reported. Debian's libfontconfig keeps no frame pointers, so the allocation's stack reaches that
// name only when unwound in full.
extern "C" __attribute__((used)) const char* __lsan_default_suppressions() {
    return "leak:FcInitLoadConfigAndFonts\n";
}

extern "C" __attribute__((used)) const char* __asan_default_options() {
    return "fast_unwind_on_malloc=0";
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
