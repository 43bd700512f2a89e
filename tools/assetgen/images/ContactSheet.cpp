/*
 * Builds documentation images from already generated pictures. Each listed game file becomes an
 * enlarged piece sheet. The wallpaper and captions are composed into full-screen previews, and a
 * mock stage is assembled from tile, sprite and effect pieces. Pictures are looked up by their
 * game path through Find, and Piece and PieceSheet both count piece indices row by row across a
 * sheet.
 */
#include "ContactSheet.h"

#include "PngFile.h"

#include <algorithm>

namespace {

struct DocName {
    const char* path;
    const char* doc;
};

// ASCII names for the docs (two game files have Japanese names).
const DocName kDocNames[] = {
    {"graphics/1gou.png", "enemy-zuvivad"},
    {"graphics/2gou.png", "enemy-moai"},
    {"graphics/3gou.png", "enemy-gyuttoe"},
    {"graphics/item.png", "items"},
    {"graphics/kagu.png", "tiles"},
    {"graphics/brisel.png", "bomb-rolling"},
    {"graphics/o-zi.png", "hero-walk"},
    {"graphics/\u6295\u3052\u308B.png", "hero-throw"},
    {"graphics/\u3051\u3061\u3083\u3077\u307B\u30FCo-zi.png", "hero-cannon"},
    {"graphics/red_checker.png", "boss"},
    {"graphics/Explode/Explosion.png", "explosion"},
    {"graphics/Gameover.png", "gameover-ghost"},
};

// Alternates two light blues by the parity of cell column plus cell row, so the transparent parts
// of a piece show as a check pattern.
void Checkerboard(Canvas& c, int cell) {
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x)
            c.At(x, y) = ((x / cell + y / cell) % 2) ? Hex(0xb4c4d8) : Hex(0xdde6f0);
}

// Pieces in one row (two for the tiles and the explosion), enlarged, with gaps between them.
Canvas PieceSheet(const SheetEntry& e) {
    // Example: an 800-wide sheet of 80×80 pieces holding 11 pieces gives columns 10, perRow 10 and
    // rows 2. The output is then 6 + 10 × 166 = 1666 wide and 6 + 2 × 166 = 338 high.
    const int scale = 2, gap = 6;
    const int columns = e.image.Width() / e.pieceWidth;
    const int perRow = std::min(columns, e.pieces);
    const int rows = (e.pieces + perRow - 1) / perRow;
    Canvas out(gap + perRow * (e.pieceWidth * scale + gap), gap + rows * (e.pieceHeight * scale + gap));
    for (int y = 0; y < out.Height(); ++y)
        for (int x = 0; x < out.Width(); ++x)
            out.At(x, y) = Hex(0x404858);
    for (int i = 0; i < e.pieces; ++i) {
        // The source position follows the sheet's own column count, while the destination follows
        // perRow. A piece count below the column count therefore lays the pieces out in one
        // shorter row.
        const int sx = (i % columns) * e.pieceWidth, sy = (i / columns) * e.pieceHeight;
        const int dx = gap + (i % perRow) * (e.pieceWidth * scale + gap);
        const int dy = gap + (i / perRow) * (e.pieceHeight * scale + gap);
        Canvas cell(e.pieceWidth * scale, e.pieceHeight * scale);
        Checkerboard(cell, 8);
        cell.BlitScaled(e.image.Crop(sx, sy, e.pieceWidth, e.pieceHeight), 0, 0, scale);
        out.Blit(cell, dx, dy);
    }
    return out;
}

// Returns a pointer into `images`, or null when no entry has that game path.
const Canvas* Find(const std::vector<SheetEntry>& images, const std::string& path) {
    for (const SheetEntry& e : images)
        if (e.path == path) return &e.image;
    return nullptr;
}

// Index i counts row by row: in a 320-wide sheet of 64-wide pieces, piece 7 sits at column 2, row
// 1.
Canvas Piece(const Canvas& sheet, int i, int w = 64, int h = 64) {
    const int columns = sheet.Width() / w;
    return sheet.Crop((i % columns) * w, (i / columns) * h, w, h);
}

// The caption over the background the game shows it on.
Canvas Over(const Canvas& wallpaper, const Canvas& caption, Rgba veil) {
    // Paints the wallpaper, then the veil over the whole screen, then the caption, so the veil
    // tints only the background.
    Canvas out(640, 480);
    out.Blit(wallpaper, 0, 0);
    out.Rect(0, 0, 640, 480, veil);
    out.Blit(caption, 0, 0);
    return out;
}

Canvas MockScene(const std::vector<SheetEntry>& images) {
    const Canvas& wall = *Find(images, "graphics/kabegami.png");
    const Canvas& tiles = *Find(images, "graphics/kagu.png");
    Canvas out(640, 480);
    out.Blit(wall, 0, 0);
    auto tile = [&](int code, int x, int y) { out.Blit(Piece(tiles, code), x, y); };
    // Ground row along the bottom (416 = 480 − 64): piece 7 under the first two columns, piece 2
    // after them.
    for (int x = 0; x < 640; x += 64) {
        tile(x < 128 ? 7 : 2, x, 416);
    }
    tile(1, 0, 352);
    tile(1, 0, 288);
    tile(2, 0, 224);
    tile(2, 64, 352);
    tile(3, 192, 256);
    tile(9, 256, 256);
    tile(4, 320, 256);
    tile(11, 384, 160);
    tile(10, 448, 160);
    tile(12, 512, 160);
    tile(5, 448, 352);
    tile(6, 448, 288);
    tile(8, 320, 352);
    tile(13, 576, 352);
    tile(14, 576, 288);
    tile(14, 576, 224);
    const Canvas& walk = *Find(images, "graphics/o-zi.png");
    out.Blit(Piece(walk, 1), 150, 352);
    out.Blit(Piece(*Find(images, "graphics/1gou.png"), 0), 230, 352);
    out.Blit(Piece(*Find(images, "graphics/2gou.png"), 1), 256, 192);
    out.Blit(Piece(*Find(images, "graphics/3gou.png"), 2), 384, 352);
    out.Blit(Piece(*Find(images, "graphics/item.png"), 4), 448, 96);
    out.Blit(Piece(*Find(images, "graphics/item.png"), 0), 512, 96);
    out.Blit(Piece(*Find(images, "graphics/brisel.png"), 1), 80, 288);
    out.Blit(Piece(*Find(images, "graphics/Explode/Explosion.png"), 3, 80, 80), 500, 300);
    out.Blit(Piece(*Find(images, "graphics/Explode/Explosion.png"), 7, 80, 80), 40, 140);
    out.Blit(*Find(images, "graphics/\u3051\u3061\u3083\u3077\u307B\u30FCo-zi.png"), 20, 160);
    out.Blit(*Find(images, "graphics/red_checker.png"), 510, 288);
    // Ketchup shots as the game draws them.
    for (int i = 0; i < 3; ++i)
        out.Fill(shape::Circle({100.f + i * 30, 208.f - i * 2}, 8), Hex(0xff0000));
    return out;
}

} // namespace

// Writes one piece sheet for each listed game file found in `images`, then the previews. Returns
// false at the first failure, with `error` set either by WritePng or here.
bool WriteContactSheets(const std::string& dir, const std::vector<SheetEntry>& images, std::string& error) {
    for (const DocName& d : kDocNames)
        for (const SheetEntry& e : images)
            if (e.path == d.path && !WritePng(dir + "/" + d.doc + ".png", PieceSheet(e), error)) return false;
    const Canvas* wall = Find(images, "graphics/kabegami.png");
    const Canvas* title = Find(images, "graphics/title_font.png");
    const Canvas* over = Find(images, "graphics/gameover_font.png");
    const Canvas* clear = Find(images, "graphics/gameclear_font.png");
    if (!wall || !title || !over || !clear) {
        error = "backgrounds or captions missing for the sheets";
        return false;
    }
    Canvas titleScreen = Over(*wall, *title, Hex(0, 0.f));
    // A half-transparent black box below the title's lettering band.
    titleScreen.Rect(100, 220, 441, 181, Hex(0x000000, 0.5f));
    // The && chain stops at the first failed write. 196/255 gives the game-over and game-clear
    // veils about 77% opacity.
    return WritePng(dir + "/wallpaper.png", *wall, error) &&
           WritePng(dir + "/title.png", titleScreen, error) &&
           WritePng(dir + "/gameover-caption.png", Over(*wall, *over, Hex(0x000000, 196 / 255.f)), error) &&
           WritePng(dir + "/gameclear-caption.png", Over(*wall, *clear, Hex(0xffffff, 196 / 255.f)), error) &&
           WritePng(dir + "/scene.png", MockScene(images), error);
}
