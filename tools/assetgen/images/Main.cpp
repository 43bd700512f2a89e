// imagegen OUTDIR [--sheets DOCDIR]
// Draws every picture the game loads and writes it under OUTDIR (graphics/...). With --sheets it also
// writes inspection sheets (pieces enlarged on a checkerboard) into DOCDIR.
#include "Artwork.h"
#include "ContactSheet.h"
#include "Lettering.h"
#include "PngFile.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace {

// main opens the font once from this fixed path; if it cannot be opened, Font's constructor
// throws, main prints the message and returns 1 before any file is written.
const char* const kFontPath = "/usr/share/fonts/truetype/motoya-l-cedar/MTLc3m.ttf";

// One picture to produce: its path under OUTDIR, the size it must come out at, and the piece grid
// passed on to the inspection sheets.
struct Output {
    const char* path;
    int width, height;
    int pieceWidth, pieceHeight; // the grid the game cuts it into
    int pieces;
    // Receives the shared Font so that captions can render text; drawings that need no font are
    // wrapped by plain.
    std::function<Canvas(const Font&)> draw;
};

std::vector<Output> Outputs() {
    // Adapts a drawing function that takes no arguments to the draw signature by ignoring the
    // font.
    auto plain = [](Canvas (*f)()) { return [f](const Font&) { return f(); }; };
    return {
        {"graphics/1gou.png", 192, 64, 64, 64, 3, plain(DrawZuvivad)},
        {"graphics/2gou.png", 256, 64, 64, 64, 4, plain(DrawMoai)},
        {"graphics/3gou.png", 256, 64, 64, 64, 4, plain(DrawGyuttoE)},
        {"graphics/item.png", 576, 64, 64, 64, 6, plain(DrawItems)},
        {"graphics/kagu.png", 320, 192, 64, 64, 15, plain(DrawTiles)},
        {"graphics/brisel.png", 256, 64, 64, 64, 4, plain(DrawRollingBomb)},
        {"graphics/o-zi.png", 256, 64, 64, 64, 4, plain(DrawHeroWalk)},
        // "投げる" (throw) and "けちゃぷほーo-zi" (ketchup-cannon prince), NFC.
        {"graphics/\u6295\u3052\u308B.png", 256, 64, 64, 64, 4, plain(DrawHeroThrow)},
        {"graphics/\u3051\u3061\u3083\u3077\u307B\u30FCo-zi.png", 64, 64, 64, 64, 1, plain(DrawHeroCannon)},
        {"graphics/kabegami.png", 640, 480, 640, 480, 1, plain(DrawWallpaper)},
        {"graphics/red_checker.png", 64, 128, 64, 128, 1, plain(DrawBoss)},
        {"graphics/title_font.png", 640, 480, 640, 480, 1, DrawTitle},
        {"graphics/gameclear_font.png", 640, 480, 640, 480, 1, DrawGameClearCaption},
        {"graphics/Explode/Explosion.png", 800, 160, 80, 80, 11, plain(DrawExplosion)},
        {"graphics/Gameover.png", 512, 100, 64, 100, 8, plain(DrawGameOver)},
        {"graphics/gameover_font.png", 640, 480, 640, 480, 1, DrawGameOverCaption},
    };
}

// Exit code 2 marks bad arguments, separate from 1 for drawing, encoding or writing failures.
int Usage() {
    std::fprintf(stderr, "usage: imagegen OUTDIR [--sheets DOCDIR]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    // Two forms are accepted: OUTDIR alone (argc 2) or OUTDIR --sheets DOCDIR (argc 4).
    if (argc != 2 && argc != 4) return Usage();
    const std::string outDir = argv[1];
    std::string sheetDir;
    if (argc == 4) {
        if (std::strcmp(argv[2], "--sheets") != 0) return Usage();
        sheetDir = argv[3];
    }
    try {
        const Font font(kFontPath);
        std::vector<SheetEntry> drawn;
        // Pictures are drawn and written one at a time in list order. The first failure ends the
        // run, and pictures already written stay on disk.
        for (const Output& o : Outputs()) {
            Canvas image = o.draw(font);
            // A size mismatch stops the run before this picture is written, so no file is produced
            // whose size disagrees with its listed grid.
            if (image.Width() != o.width || image.Height() != o.height) {
                std::fprintf(stderr, "imagegen: %s drawn at %dx%d instead of %dx%d\n", o.path, image.Width(),
                             image.Height(), o.width, o.height);
                return 1;
            }
            std::string error;
            if (!WritePng(outDir + "/" + o.path, image, error)) {
                std::fprintf(stderr, "imagegen: %s\n", error.c_str());
                return 1;
            }
            // The canvas is moved only after WritePng has read it. Images are kept only when
            // sheets were asked for, so a plain run holds one canvas at a time.
            if (!sheetDir.empty())
                drawn.push_back({o.path, std::move(image), o.pieceWidth, o.pieceHeight, o.pieces});
        }
        // Sheets are written only after every picture succeeded, from all drawn images at once.
        if (!sheetDir.empty()) {
            std::string error;
            if (!WriteContactSheets(sheetDir, drawn, error)) {
                std::fprintf(stderr, "imagegen: %s\n", error.c_str());
                return 1;
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "imagegen: %s\n", e.what());
        return 1;
    }
    return 0;
}
