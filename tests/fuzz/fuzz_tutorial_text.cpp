// The tutorial-text reader on arbitrary bytes: written to a file, read as the tutorial reads
// "map/tutorialdescription.strtbl" (Shift-JIS converted, as BriselSub reads it), then every text
// drawn as the tutorial's pages draw them.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "DxLib.h"
#include "PlatformAutomation.h"
#include "TutorialScene.h"

namespace {

std::string g_path;
TutorialScene* g_scene = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char pattern[] = "/tmp/fuzz_tutorial_text-XXXXXX";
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
    EXT_FileRead_SetCharSet(DX_FILEREAD_CHARSET_SHIFTJIS);
    ChangeFontType(DX_FONTTYPE_EDGE);
    SetFontSize(18);
    g_scene = new TutorialScene(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::FILE* file = std::fopen(g_path.c_str(), "wb");
    if (!file) {
        std::abort();
    }
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    g_scene->CreateDescription();
    if (!g_scene->LoadDescriptionFile(g_path.c_str())) {
        std::abort(); // the file exists: the reader must take it
    }
    for (int n = 1; n <= TutorialScene::TextCount; ++n) {
        const std::string& text = g_scene->GetDescription(n);
        // One read gives at most 255 bytes; converted to UTF-8 a byte becomes at most 3.
        if (text.size() > 255 * 3) {
            std::abort();
        }
        DrawString(80, 130 + 4 * n, text.c_str(), GetColor(255, 255, 255), 0);
    }
    return 0;
}
