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
#include "FuzzSupport.h"
#include "PlatformAutomation.h"
#include "TutorialScene.h"

namespace {

TutorialScene* g_scene = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartHeadless("fuzz_tutorial_text");
    EXT_FileRead_SetCharSet(DX_FILEREAD_CHARSET_SHIFTJIS);
    ChangeFontType(DX_FONTTYPE_EDGE);
    SetFontSize(18);
    g_scene = new TutorialScene(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* path = fuzz::WriteScratch(data, size);

    g_scene->CreateDescription();
    if (!g_scene->LoadDescriptionFile(path)) {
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
