// The staff-credit reader on arbitrary bytes: written to a file, read as the ending reads
// "map/staff.dat" (Shift-JIS converted, as BriselSub reads it), then the credit timeline run.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "DxLib.h"
#include "EndingScene.h"

namespace {

std::string g_path;

int CountLines(const uint8_t* data, size_t size) {
    int lines = size > 0 ? 1 : 0;
    for (size_t i = 0; i < size; ++i) {
        lines += data[i] == '\n' || data[i] == '\r' ? 1 : 0;
    }
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char pattern[] = "/tmp/fuzz_staff_credit-XXXXXX";
    const int fd = mkstemp(pattern);
    if (fd < 0) {
        std::abort();
    }
    close(fd);
    g_path = pattern;
    EXT_FileRead_SetCharSet(DX_FILEREAD_CHARSET_SHIFTJIS);
    std::atexit([] { std::remove(g_path.c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::FILE* file = std::fopen(g_path.c_str(), "wb");
    if (file == nullptr) {
        std::abort();
    }
    if (size > 0 && std::fwrite(data, 1, size, file) != size) {
        std::abort();
    }
    std::fclose(file);

    EndingScene scene(nullptr);
    if (!scene.LoadStaffCredit(g_path.c_str())) {
        std::abort();
    }
    // No credit beyond the lines the file holds (a line longer than the reader's buffer
    // continues on the next read, and the conversion to UTF-8 may triple a line).
    if (scene.GetCreditCount() < 0 ||
        scene.GetCreditCount() > CountLines(data, size) + static_cast<int>(3 * size / 255) + 1) {
        std::abort();
    }
    for (int i = 0; i < scene.GetCreditCount(); ++i) {
        const Label& label = *scene.GetCredit(i).label;
        if (std::strlen(label.GetText()) >= static_cast<size_t>(Label::TextCapacity) ||
            label.x < -EndingScene::PositionLimit || label.x > EndingScene::PositionLimit ||
            label.y < -EndingScene::PositionLimit || label.y > EndingScene::PositionLimit) {
            std::abort();
        }
    }
    // The timeline over the credits' first frames: slots, order and lifetimes.
    for (int t = 0; t < 400; ++t) {
        scene.Update();
    }
    return 0;
}
