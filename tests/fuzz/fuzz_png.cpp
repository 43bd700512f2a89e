// Image loading on arbitrary bytes: written to a file, loaded whole and cut into pieces as the game
// loads its pictures, then drawn plain, rotated and scaled.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "DxLib.h"
#include "FuzzSupport.h"
#include "PlatformAutomation.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartHeadless("fuzz_png");
    SetDrawScreen(DX_SCREEN_BACK);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* path = fuzz::WriteScratch(data, size);

    const int whole = LoadGraph(path);
    if (whole != -1) {
        DrawGraph(3, 5, whole, 1);
        DrawRotaGraph(320, 240, 1.5, 0.7, whole, 1, 1);
    }
    // A grid of pieces from the last byte: also grids larger than the picture.
    const int columns = size > 0 ? 1 + data[size - 1] % 4 : 1;
    const int rows = size > 1 ? 1 + data[size - 2] % 3 : 1;
    const int width = size > 2 ? 1 + data[size - 3] % 70 : 8;
    int pieces[12] = {};
    if (LoadDivGraph(path, columns * rows, columns, rows, width, width, pieces) == 0) {
        for (int i = 0; i < columns * rows; ++i) {
            DrawRotaGraph(100 + 10 * i, 100, 0.5, 0.0, pieces[i], 1, 0);
        }
    }
    InitGraph();
    return 0;
}
