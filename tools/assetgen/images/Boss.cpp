// Rud Uzazoza, the boss: a tall horned knight in a red-checkered robe, 64×128, facing the player.
#include "Artwork.h"

#include <cmath>

namespace {

const Rgba kLine = Hex(0x1a0c10);

Paint Checker(Rgba a, Rgba b, float cell, Vec2 light, float rx, float ry) {
    return [=](Vec2 p) {
        const int cx = static_cast<int>(std::floor(p.x / cell)),
                  cy = static_cast<int>(std::floor(p.y / cell));
        const Rgba base = ((cx + cy) & 1) ? a : b;
        return paint::Shaded(base, light, rx, ry, 0.35f)(p);
    };
}

} // namespace

Canvas DrawBoss() {
    Canvas c(64, 128);
    const Rgba red = Hex(0xd8262e), pale = Hex(0xf2e6e0), gold = Hex(0xf0c040);

    // Legs and boots.
    for (float lx : {24.f, 40.f}) {
        c.Outlined(shape::Box({lx, 112}, {5, 10}, 2), Hex(0x30202a), kLine, 1.5f);
        c.Outlined(shape::Ellipse({lx + (lx < 32 ? -2.f : 2.f), 123}, 8, 4.5f),
                   paint::Shaded(Hex(0x40303a), {lx, 123}, 8, 4.5f), kLine, 1.5f);
    }
    // Arms, behind the robe's edge: fists at the two throwing heights, held in enough that their
    // outlines stay inside the picture.
    for (int side = 0; side < 2; ++side) {
        const float s = side == 0 ? -1.f : 1.f;
        const Vec2 sh{32 + s * 17, 50}, fist{32 + s * 21.5f, side == 0 ? 76.f : 88.f};
        c.Outlined(shape::Segment(sh, fist, 4.5f), Checker(red, pale, 6, sh, 6, 40), kLine, 1.5f);
        c.Outlined(shape::Circle(fist, 5.5f), paint::Shaded(Hex(0x30202a), fist, 5.5f, 5.5f), kLine, 1.5f);
    }
    // Robe: a long checkered trapezoid.
    const Field robe = shape::Polygon({{19, 42}, {45, 42}, {54, 108}, {10, 108}});
    c.Outlined(robe, Checker(red, pale, 8, {32, 70}, 26, 40), kLine, 1.8f);
    c.FillOnto(shape::Box({32, 104}, {24, 4}), paint::Solid(Darker(red, 0.35f)));
    // Gold belt with a skull buckle.
    c.Outlined(shape::Box({32, 74}, {18, 3.5f}, 1), gold, kLine, 1.2f);
    c.Outlined(shape::Circle({32, 74}, 5), Hex(0xfff6e0), kLine, 1.2f);
    c.Fill(shape::Circle({30.2f, 73.5f}, 1.2f), kLine);
    c.Fill(shape::Circle({33.8f, 73.5f}, 1.2f), kLine);
    // Shoulder plates.
    for (float sx : {17.f, 47.f})
        c.Outlined(shape::Ellipse({sx, 46}, 9, 6), paint::Shaded(Hex(0x5a5068), {sx, 44}, 9, 6), kLine, 1.5f);
    // Horns.
    for (int side = 0; side < 2; ++side) {
        const float s = side == 0 ? -1.f : 1.f;
        const Field horn = shape::Polygon(
            {{32 + s * 9, 22}, {32 + s * 16, 15}, {32 + s * 22, 5}, {32 + s * 17, 18}, {32 + s * 13, 26}});
        c.Outlined(horn, paint::Vertical(2, Hex(0xfff6d8), 26, Hex(0xb8a070)), kLine, 1.4f);
    }
    // Helmet with a checkered crest and a pale mask.
    const Field helmet = shape::Box({32, 27}, {14, 15}, 10);
    c.Outlined(helmet, Checker(red, pale, 7, {32, 22}, 16, 16), kLine, 1.8f);
    const Field mask = shape::Box({32, 31}, {10, 9}, 5);
    c.Outlined(mask, paint::Shaded(Hex(0x2a1a26), {32, 31}, 10, 9, 0.3f), kLine, 1.2f);
    // Glowing eyes and a jagged grin.
    for (float ex : {27.f, 37.f}) {
        c.Fill(shape::Ellipse({ex, 29}, 4.5f, 3), Hex(0xffd040, 0.35f));
        c.Fill(shape::Polygon({{ex - 3.5f, 27.5f},
                               {ex + 3.5f, 27.5f + (ex < 32 ? 2.f : 0.f)},
                               {ex + 2.f, 30.5f},
                               {ex - 2.f, 30.5f}}),
               Hex(0xfff070));
    }
    c.Fill(shape::Polygon({{25, 35},
                           {27, 38},
                           {29, 35.5f},
                           {31, 38},
                           {33, 35.5f},
                           {35, 38},
                           {37, 35.5f},
                           {39, 35},
                           {38, 36},
                           {26, 36}}),
           Hex(0xf6f0e8));
    // Gold band on the helmet, and a gem.
    c.Fill(shape::Box({32, 18}, {13, 1.8f}), gold);
    c.Outlined(shape::Polygon({{32, 11}, {35.5f, 16}, {32, 21}, {28.5f, 16}}), Hex(0x40d0a0), kLine, 1.f);
    c.Silhouette(Hex(0x0a0608, 0.85f), 1.f);
    return c;
}
