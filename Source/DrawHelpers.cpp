#include "DrawHelpers.h"

#include "DxLib.h"

void DrawStringDropShadow(int x, int y, const char* text, int colour) {
    DrawString(x + 3, y + 3, text, 0, 0);
    // An edge of 1,1,1 instead of pure black reads the same in either colour-word packing.
    DrawString(x, y, text, static_cast<unsigned int>(colour), 0x010101);
}
