// Image loading on arbitrary bytes: written to a file, loaded whole and cut into pieces as the game
// loads its pictures, then drawn plain, rotated and scaled. Each input is tried again with its chunk
// CRCs made right, or libpng's own check would stop nearly every mutation before the decoding.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>
#include <zlib.h>

#include "DxLib.h"
#include "FuzzSupport.h"
#include "PlatformAutomation.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartHeadless("fuzz_png");
    SetDrawScreen(DX_SCREEN_BACK);
    return 0;
}

namespace {

// The bytes with the CRC of every whole chunk after the signature recomputed.
std::vector<uint8_t> WithRightCrcs(const uint8_t* data, size_t size) {
    std::vector<uint8_t> out(data, data + size);
    for (size_t at = 8; size >= 12 && at <= size - 12;) {
        const uint32_t length = (uint32_t{out[at]} << 24) | (uint32_t{out[at + 1]} << 16) |
                                (uint32_t{out[at + 2]} << 8) | out[at + 3];
        if (length > size - at - 12) break;
        const uLong crc = crc32(0L, out.data() + at + 4, static_cast<uInt>(length) + 4);
        for (int i = 0; i < 4; ++i)
            out[at + 8 + length + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
        at += 12 + static_cast<size_t>(length);
    }
    return out;
}

void LoadAndDraw(const uint8_t* data, size_t size) {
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
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LoadAndDraw(data, size);
    const std::vector<uint8_t> repaired = WithRightCrcs(data, size);
    if (!std::equal(repaired.begin(), repaired.end(), data)) LoadAndDraw(repaired.data(), repaired.size());
    return 0;
}
