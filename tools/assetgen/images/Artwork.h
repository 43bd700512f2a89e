// Every picture the game loads, drawn by code. Each returns the whole file's image.
#pragma once

#include "Raster.h"

class Font;

Canvas DrawHeroWalk();    // 4 × 64×64
Canvas DrawHeroThrow();   // 4 × 64×64
Canvas DrawHeroCannon();  // 64×64
Canvas DrawZuvivad();     // 3 × 64×64
Canvas DrawMoai();        // 4 × 64×64
Canvas DrawGyuttoE();     // 4 × 64×64
Canvas DrawBoss();        // 64×128
Canvas DrawItems();       // 9 × 64×64
Canvas DrawRollingBomb(); // 4 × 64×64
Canvas DrawTiles();       // 5 × 3 tiles of 64×64
Canvas DrawExplosion();   // 10 × 2 cells of 80×80, 11 used
Canvas DrawGameOver();    // 8 × 64×100
Canvas DrawWallpaper();   // 640×480, opaque
Canvas DrawTitle(const Font& font);
Canvas DrawGameOverCaption(const Font& font);
Canvas DrawGameClearCaption(const Font& font);

// Shared by the item sheet and the rolling bomb: a round bomb centred at `c` of radius `r`, its fuse cap
// turned by `turn` radians (0 = up), with a spark when `spark`.
void PaintBomb(Canvas& canvas, Vec2 c, float r, float turn, bool spark);
