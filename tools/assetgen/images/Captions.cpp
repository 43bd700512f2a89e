// Full-screen lettering: the title, and the game-over and game-clear captions, in the Japanese font.
#include "Artwork.h"
#include "Lettering.h"

#include <cmath>

namespace {

void Sparkle(Canvas& c, Vec2 at, float s, Rgba colour) {
    c.Fill(shape::Circle(at, s * 1.2f), WithAlpha(colour, 0.25f));
    c.Fill(shape::Polygon({{at.x, at.y - s * 2},
                           {at.x + s * 0.35f, at.y - s * 0.35f},
                           {at.x + s * 2, at.y},
                           {at.x + s * 0.35f, at.y + s * 0.35f},
                           {at.x, at.y + s * 2},
                           {at.x - s * 0.35f, at.y + s * 0.35f},
                           {at.x - s * 2, at.y},
                           {at.x - s * 0.35f, at.y - s * 0.35f}}),
           colour);
}

} // namespace

Canvas DrawTitle(const Font& font) {
    // Lettering only in the top band (y 40-200); the menu box below must stay clear.
    Canvas c(640, 480);
    const Mask title = font.Render(U"EXBrisel", 118, 3.5f, 12, 2.f);
    const TextStyle style{
        Hex(0xfff07a), Hex(0xf04a22), Hex(0x3a0c10), 5.f, Hex(0xfff8e8), Hex(0x1a0a30, 0.45f), 6, 0.35f};
    DrawLettering(c, title, 320, 118, style);
    Sparkle(c, {92, 62}, 7, Hex(0xfffbe0));
    Sparkle(c, {556, 168}, 6, Hex(0xfffbe0));
    Sparkle(c, {545, 60}, 4, Hex(0xfff0b0));
    Sparkle(c, {110, 176}, 4, Hex(0xfff0b0));
    c.KeepOnly(0, 30, 640, 180);
    return c;
}

Canvas DrawGameOverCaption(const Font& font) {
    // Light letters: they are shown over a darkened stage.
    Canvas c(640, 480);
    const Mask big = font.Render(U"GAME OVER", 92, 3.f, 10, 3.f);
    DrawLettering(
        c, big, 320, 190,
        {Hex(0xf4f6ff), Hex(0x98a4d0), Hex(0x161a38), 4.f, Hex(0x000000, 0.f), Hex(0x000000, 0.5f), 5, 0.3f});
    const Mask sub = font.Render(U"ゲームオーバー", 34, 1.2f, 6);
    DrawLettering(
        c, sub, 320, 262,
        {Hex(0xe0e6ff), Hex(0xb0b8e0), Hex(0x161a38), 3.f, Hex(0x000000, 0.f), Hex(0x000000, 0.4f), 3, 0.f});
    return c;
}

Canvas DrawGameClearCaption(const Font& font) {
    // Saturated letters with a dark rim: they are shown over a whitened stage.
    Canvas c(640, 480);
    const Mask big = font.Render(U"GAME CLEAR", 88, 3.f, 10, 3.f);
    DrawLettering(
        c, big, 320, 190,
        {Hex(0xffd23a), Hex(0xe8361e), Hex(0x3a0a10), 4.5f, Hex(0xfff8e0), Hex(0x401020, 0.35f), 5, 0.35f});
    const Mask sub = font.Render(U"ゲームクリア！", 34, 1.2f, 6);
    DrawLettering(
        c, sub, 320, 262,
        {Hex(0xff8a2a), Hex(0xd0301a), Hex(0x3a0a10), 3.f, Hex(0x000000, 0.f), Hex(0x401020, 0.3f), 3, 0.f});
    const float xs[] = {118, 520, 150, 492};
    const float ys[] = {140, 130, 246, 250};
    for (int i = 0; i < 4; ++i)
        Sparkle(c, {xs[i], ys[i]}, i < 2 ? 7.f : 5.f, Hex(0xffc830));
    return c;
}
