// The fifteen tiles. Each is opaque exactly where it is solid: full cells, the left half for the
// pillars (5, 6), the top half for the shelves (10-12); the boss-gate marker (14) is faint.
#include "Artwork.h"

#include <cmath>

namespace {

const Rgba kLine = Hex(0x1e1a1a);

// Per-pixel painter over the whole cell.
template <class F> void Each(Canvas& c, int w, int h, F f) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            c.At(x, y) = f(x, y);
}

// Bricks of `bw`×`bh` with mortar lines, each brick shaded a little differently.
Rgba Brick(int x, int y, int bw, int bh, Rgba base, Rgba mortar, uint32_t seed) {
    const int row = y / bh;
    const int ox = (row % 2) * (bw / 2);
    const int col = (x + ox) / bw;
    const int bx = (x + ox) % bw, by = y % bh;
    if (by == bh - 1 || bx == bw - 1) return mortar;
    Rgba c = Mix(Darker(base, 0.1f), Lighter(base, 0.08f), Hash01(col, row, seed));
    if (by == 0 || bx == 0) c = Lighter(c, 0.18f);
    if (by == bh - 2 || bx == bw - 2) c = Darker(c, 0.18f);
    return Mix(c, Darker(c, 0.12f), Noise(x / 2.f, y / 2.f, seed + 1) * 0.8f);
}

Rgba Earth(int x, int y) {
    const Rgba soil = Hex(0x8a5a34);
    Rgba c = Mix(Darker(soil, 0.12f), Lighter(soil, 0.05f), Noise(x / 5.f, y / 5.f, 21));
    // Pebbles.
    const float p = Hash01(x / 5, y / 5, 33) > 0.7f ? Noise(x / 2.f, y / 2.f, 33) : 0.f;
    if (p > 0.8f)
        c = Mix(Hex(0xa08a70), Hex(0xc0ae94), (p - 0.8f) * 5.f);
    else if (p > 0.74f)
        c = Darker(soil, 0.25f);
    return c;
}

// Grass along the top edge: a wavy lower boundary with blades.
float GrassDepth(int x, uint32_t seed) {
    return 9.f + 3.f * std::sin(x * 0.55f + seed) + 2.5f * Hash01(x / 3, 0, seed);
}

Rgba Grass(int x, int y, float depth) {
    const Rgba g = Hex(0x4fb048);
    Rgba c = Mix(Lighter(g, 0.25f), Darker(g, 0.15f), Clamp01(y / depth));
    if (y < 2) c = Lighter(g, 0.45f);
    if (((x * 7 + y * 3) % 11) == 0) c = Darker(c, 0.2f);
    if (y >= static_cast<int>(depth) - 1) c = Darker(g, 0.45f);
    return c;
}

void GroundSurface(Canvas& c) {
    Each(c, 64, 64, [](int x, int y) {
        const float d = GrassDepth(x, 2);
        return y < d ? Grass(x, y, d) : Earth(x, y);
    });
}

void GroundFill(Canvas& c) {
    Each(c, 64, 64, [](int x, int y) { return Earth(x, y); });
}

void CastleWall(Canvas& c) {
    // Darker and hatched: the wall only walkers bump into.
    Each(c, 64, 64, [](int x, int y) {
        Rgba b = Brick(x, y, 32, 16, Hex(0x454b66), Hex(0x23263a), 5);
        if (((x + y) % 6) == 0) b = Darker(b, 0.25f);
        return b;
    });
}

// Stone floor pieces: grass on top of sandstone bricks. `end` -1 left end, 0 middle, +1 right end.
void StoneFloor(Canvas& c, int end) {
    Each(c, 64, 64, [end](int x, int y) {
        const float d = GrassDepth(x, 7);
        Rgba out = Brick(x, y, 32, 16, Hex(0xc9a46a), Hex(0x7a5e3a), 11);
        // At an end the grass hangs over the side.
        const int edge = end < 0 ? x : (end > 0 ? 63 - x : 99);
        const float hang = edge < 8 ? 26.f - edge * 2.f : 0.f;
        if (y < std::max(d, hang)) out = Grass(x, y, std::max(d, hang));
        if (edge <= 1)
            out = Darker(out, 0.35f);
        else if (edge <= 3)
            out = Darker(out, 0.12f);
        return out;
    });
}

void Crate(Canvas& c) {
    Each(c, 64, 64, [](int x, int y) {
        const Rgba wood = Hex(0xb07a3e);
        Rgba out = Mix(Darker(wood, 0.1f), Lighter(wood, 0.08f), Noise(x / 14.f, y / 1.5f, 41));
        if (y % 16 == 15) out = Darker(wood, 0.45f);
        const bool frame = x < 6 || x > 57 || y < 6 || y > 57;
        if (frame) out = Mix(Darker(wood, 0.2f), Lighter(wood, 0.1f), Noise(x / 1.5f, y / 14.f, 42));
        if (x == 0 || y == 0 || x == 63 || y == 63 || x == 6 || y == 6 || x == 57 || y == 57)
            out = Darker(wood, 0.55f);
        return out;
    });
    // Diagonal brace and nails.
    c.Fill(shape::Segment({9, 54}, {54, 9}, 4.5f), Darker(Hex(0xb07a3e), 0.55f));
    c.Fill(shape::Segment({9, 54}, {54, 9}, 3.5f), Hex(0xc08848));
    for (Vec2 n : {Vec2{3, 3}, Vec2{60, 3}, Vec2{3, 60}, Vec2{60, 60}})
        c.Fill(shape::Circle({n.x + 0.5f, n.y + 0.5f}, 1.5f), Hex(0x50504a));
}

void IronBlock(Canvas& c) {
    Each(c, 64, 64, [](int x, int y) {
        const Rgba steel = Hex(0x7c8aa0);
        Rgba out = Mix(Lighter(steel, 0.2f), Darker(steel, 0.2f), (x + y) / 126.f);
        out = Mix(out, Darker(out, 0.1f), Noise(x / 1.5f, y / 8.f, 51) * 0.5f);
        if (x < 3 || y < 3) out = Lighter(steel, 0.4f);
        if (x > 60 || y > 60) out = Darker(steel, 0.45f);
        return out;
    });
    for (float rx : {9.f, 55.f})
        for (float ry : {9.f, 55.f}) {
            c.Outlined(shape::Circle({rx, ry}, 3.f), paint::Shaded(Hex(0xb0bccc), {rx, ry}, 3, 3, 0.4f),
                       kLine, 0.8f);
        }
    c.Fill(shape::Box({32, 32}, {12, 12}, 2), Hex(0x5a667a, 0.6f));
    c.Fill(shape::Box({32, 32}, {10, 10}, 2), Hex(0x9aa8bc, 0.5f));
}

// Pillars fill only the left 32 pixels of their cell.
void MarblePillar(Canvas& c) {
    Each(c, 32, 64, [](int x, int y) {
        const Rgba marble = Hex(0xe8e0d0);
        // Round shaft shading with flutes.
        const float u = (x + 0.5f) / 32.f;
        float shade = 0.75f + 0.35f * std::sin(u * 3.14159f) - 0.1f * u;
        if (x % 8 == 3) shade -= 0.18f;
        Rgba out = Mix(Darker(marble, 0.4f), marble, Clamp01(shade));
        const float vein = std::fabs(Noise(x / 6.f + y / 12.f, y / 10.f, 61) - 0.5f);
        if (vein < 0.03f) out = Darker(out, 0.1f);
        if (y < 6 || y > 57) {
            out = (y == 0 || y == 63 || y == 6 || y == 57) ? Darker(marble, 0.45f) : Lighter(marble, 0.1f);
        }
        if (x == 0 || x == 31) out = Darker(marble, 0.5f);
        return out;
    });
}

void BrickPillar(Canvas& c) {
    Each(c, 32, 64, [](int x, int y) {
        Rgba out = Brick(x, y, 16, 8, Hex(0xb2503a), Hex(0x6a3a2e), 71);
        if (x == 0 || x == 31)
            out = Darker(Hex(0xb2503a), 0.55f);
        else if (x < 3)
            out = Lighter(out, 0.12f);
        else if (x > 28)
            out = Darker(out, 0.2f);
        return out;
    });
}

// Shelves fill only the top 32 pixels: a plank on top, its front face below. `end` as for floors.
void Shelf(Canvas& c, int end) {
    const Rgba wood = Hex(0xc88a4a);
    Each(c, 64, 32, [&](int x, int y) {
        Rgba out;
        if (y < 6)
            out = Lighter(wood, 0.25f - y * 0.03f);
        else
            out = Mix(Darker(wood, 0.12f), Lighter(wood, 0.05f), Noise(x / 12.f, y / 1.2f, 81));
        if (y == 6 || y == 18) out = Darker(wood, 0.4f);
        if (y >= 29) out = Darker(wood, 0.5f);
        if (y == 31) out = Darker(wood, 0.7f);
        const int edge = end < 0 ? x : (end > 0 ? 63 - x : 99);
        if (edge == 0)
            out = Darker(wood, 0.7f);
        else if (edge < 3)
            out = Lighter(out, 0.15f);
        return out;
    });
    // Nails where planks meet.
    for (float nx : {8.f, 40.f})
        for (float ny : {12.f, 24.f})
            c.Fill(shape::Circle({nx, ny}, 1.2f), Hex(0x4a3a30));
    if (end != 0) {
        // A carved bracket knob at the open end.
        const float ex = end < 0 ? 9.f : 55.f;
        c.Outlined(shape::Circle({ex, 18}, 4.f), paint::Shaded(Darker(wood, 0.1f), {ex, 18}, 4, 4), kLine,
                   1.f);
    }
}

void BossGate(Canvas& c) {
    // Faint: a translucent veil with a crown-and-skull sign; the hero walks through it.
    c.Fill(shape::Box({32, 32}, {30, 32}), [](Vec2 p) {
        const float wave = 0.5f + 0.5f * std::sin(p.x * 0.5f + p.y * 0.15f);
        return Hex(0xb040c0, 0.07f + 0.07f * wave);
    });
    c.Fill(shape::Circle({32, 26}, 9.f), Hex(0xf4e0ff, 0.3f));
    c.Fill(shape::Box({32, 36}, {5, 4}, 1.5f), Hex(0xf4e0ff, 0.3f));
    c.Fill(shape::Circle({28.5f, 26}, 2.5f), Hex(0x401050, 0.35f));
    c.Fill(shape::Circle({35.5f, 26}, 2.5f), Hex(0x401050, 0.35f));
    c.Fill(shape::Polygon({{24, 16}, {25, 9}, {28.5f, 13}, {32, 7}, {35.5f, 13}, {39, 9}, {40, 16}}),
           Hex(0xffd84a, 0.35f));
    for (int i = 0; i < 3; ++i)
        c.Fill(shape::Segment({6.f + i * 26.f, 50}, {6.f + i * 26.f + 8, 58}, 1.2f), Hex(0xe0a0ff, 0.3f));
}

} // namespace

Canvas DrawTiles() {
    std::vector<Canvas> tiles(15, Canvas(64, 64));
    CastleWall(tiles[1]);
    GroundSurface(tiles[2]);
    StoneFloor(tiles[3], -1);
    StoneFloor(tiles[4], +1);
    MarblePillar(tiles[5]);
    BrickPillar(tiles[6]);
    GroundFill(tiles[7]);
    Crate(tiles[8]);
    StoneFloor(tiles[9], 0);
    Shelf(tiles[10], 0);
    Shelf(tiles[11], -1);
    Shelf(tiles[12], +1);
    IronBlock(tiles[13]);
    BossGate(tiles[14]);
    // Solid cells stay exactly inside their collision shape.
    tiles[5].KeepOnly(0, 0, 32, 64);
    tiles[6].KeepOnly(0, 0, 32, 64);
    for (int code : {10, 11, 12})
        tiles[code].KeepOnly(0, 0, 64, 32);
    return Sheet(tiles, 5, 3, 64, 64);
}
