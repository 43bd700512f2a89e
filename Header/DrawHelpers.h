// Text drawing shared by the scenes.
#pragma once

// Text at (x, y) with a black shadow 3 pixels to the right and below, in the default font.
void DrawStringDropShadow(int x, int y, const char* text, int colour);
