// The explosion (a fireball that grows, then burns out into smoke) and the game-over animation (the
// prince's ghost rising out of him).
#include "Artwork.h"

#include <cmath>

namespace {

const float kPi = static_cast<float>(M_PI);

Rgba Heat(float t) {
    struct Stop {
        float at;
        uint32_t rgb;
    };
    static const Stop stops[] = {{0.f, 0x3a3434},   {0.25f, 0x8a2418}, {0.45f, 0xe0401a},
                                 {0.65f, 0xff8a20}, {0.85f, 0xffdc50}, {1.f, 0xfffbe8}};
    t = Clamp01(t);
    for (size_t i = 1; i < std::size(stops); ++i)
        if (t <= stops[i].at)
            return Mix(Hex(stops[i - 1].rgb), Hex(stops[i].rgb),
                       (t - stops[i - 1].at) / (stops[i].at - stops[i - 1].at));
    return Hex(stops[std::size(stops) - 1].rgb);
}

float Fbm(float x, float y, uint32_t seed) {
    return Noise(x, y, seed) * 0.55f + Noise(x * 2.1f, y * 2.1f, seed + 1) * 0.3f +
           Noise(x * 4.3f, y * 4.3f, seed + 2) * 0.15f;
}

Canvas Blast(int n) {
    static const float radius[11] = {12, 22, 31, 36.5f, 38.5f, 39, 39, 39, 39, 39, 39};
    static const float heat[11] = {1.f, 1.f, 0.95f, 0.85f, 0.7f, 0.55f, 0.42f, 0.3f, 0.2f, 0.12f, 0.06f};
    static const float fade[11] = {1, 1, 1, 1, 1, 0.95f, 0.85f, 0.7f, 0.52f, 0.34f, 0.17f};
    static const float dissolve[11] = {0, 0, 0, 0, 0.04f, 0.12f, 0.22f, 0.32f, 0.42f, 0.52f, 0.62f};
    Canvas c(80, 80);
    const float R = radius[n];
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x) {
            const float dx = x + 0.5f - 40.f, dy = y + 0.5f - 40.f;
            const float dist = std::sqrt(dx * dx + dy * dy);
            if (dist > 39.5f) continue;
            // Billows drift upwards as the fire ages.
            const float nz = Fbm(x / 9.f, (y + n * 2.5f) / 9.f, 101);
            const float edge = R * (0.9f + 0.2f * nz);
            const float cover = Clamp01(edge - dist + 0.5f) * Clamp01(39.5f - dist);
            if (cover <= 0.f) continue;
            const float d = dist / std::max(edge, 1.f);
            float h = heat[n] * (1.f - std::pow(d, 1.6f)) + (nz - 0.5f) * 0.45f * (0.4f + heat[n]);
            h += heat[n] * 0.25f * (1.f - d);
            const float hole =
                Smoothstep(dissolve[n], dissolve[n] + 0.22f, Fbm(x / 11.f, (y + n * 3.f) / 11.f, 202));
            const float a = cover * fade[n] * (dissolve[n] > 0.f ? hole : 1.f);
            if (a > 0.f) c.Blend(x, y, Heat(h), a);
        }
    // A bright shock ring at the start.
    if (n >= 1 && n <= 4) {
        const float ringR = std::min(38.5f, R + 2.f + n);
        c.Fill(shape::Ring(shape::Circle({40, 40}, ringR), 2.5f - n * 0.4f),
               Hex(0xfff6d0, 0.75f - n * 0.15f));
    }
    // Flying embers once it has burst.
    if (n >= 3) {
        for (int i = 0; i < 7; ++i) {
            const float a = Hash01(i, 0, 303) * 2 * kPi;
            const float r = std::min(37.f, 18.f + n * 2.f + Hash01(i, 1, 303) * 8.f);
            Vec2 p{40 + std::cos(a) * r, 40 + std::sin(a) * r - (n - 3) * 0.8f};
            // Embers drift up but stay inside the picture's circle.
            const float out = Length(p - Vec2{40, 40});
            if (out > 37.f) p = Vec2{40, 40} + (p - Vec2{40, 40}) * (37.f / out);
            c.Fill(shape::Circle(p, 1.6f - n * 0.09f), Hex(0xffc040, std::max(0.f, 1.f - (n - 3) * 0.13f)));
        }
    }
    return c;
}

Canvas Ghost(int k) {
    Canvas c(64, 100);
    const float rise = k / 7.f;
    const float cy = 78.f - rise * 46.f + std::sin(k * 1.3f) * 1.5f;
    const float alpha = 0.35f + 0.55f * std::min(1.f, k / 3.f);
    Canvas g(64, 100);
    const Rgba body = Hex(0xeaf4ff), shade = Hex(0xa8c4ec), line = Hex(0x3a5a8a);
    // A tomato-shaped ghost with a wavy tail that thins out below.
    const Field head = shape::Ellipse({32, cy}, 14, 12.5f);
    const Field tail = shape::Polygon({{18.5f, cy + 2},
                                       {45.5f, cy + 2},
                                       {40, cy + 20},
                                       {35, cy + 15},
                                       {30, cy + 22},
                                       {25, cy + 16},
                                       {21, cy + 21}});
    g.Outlined(shape::Union(head, tail), paint::Vertical(cy - 12, body, cy + 22, shade), line, 1.3f);
    // Closed eyes and a small "o" mouth.
    for (float ex : {27.f, 37.f})
        g.Fill(shape::Intersect(shape::Ring(shape::Circle({ex, cy - 1.5f}, 2.8f), 1.1f),
                                shape::HalfPlaneBelow(cy - 1.f)),
               line);
    g.Outlined(shape::Circle({32, cy + 5}, 1.8f), Hex(0x8aa8d8), line, 0.8f);
    g.Fill(shape::Ellipse({24, cy + 3}, 2.4f, 1.4f), Hex(0xffb8c8, 0.7f));
    g.Fill(shape::Ellipse({40, cy + 3}, 2.4f, 1.4f), Hex(0xffb8c8, 0.7f));
    // Its little crown, and a halo once it has risen.
    const float top = cy - 12.f;
    g.Outlined(shape::Polygon({{26, top + 1},
                               {25.5f, top - 6},
                               {29, top - 3},
                               {32, top - 8},
                               {35, top - 3},
                               {38.5f, top - 6},
                               {38, top + 1}}),
               Hex(0xfff0a0), line, 1.f);
    c.Blit(g, 0, 0, alpha);
    if (k >= 3) {
        const float h = std::min(1.f, (k - 2) / 3.f);
        c.Fill(shape::Ring(shape::Ellipse({32, top - 12}, 10, 3), 2.2f), Hex(0xffe060, 0.9f * h));
        c.Fill(shape::Ring(shape::Ellipse({32, top - 12}, 10, 3), 5.f), Hex(0xfff4b0, 0.25f * h));
    }
    // Sparkles trailing below it.
    for (int i = 0; i < 4; ++i) {
        const float sy = cy + 26 + i * 9 - (k % 2) * 3;
        if (sy > 98) continue;
        const float sx = 32 + std::sin(i * 2.1f + k) * 12;
        const float s = 2.5f - i * 0.4f;
        c.Fill(shape::Polygon({{sx, sy - s * 2},
                               {sx + s * 0.5f, sy - s * 0.5f},
                               {sx + s * 2, sy},
                               {sx + s * 0.5f, sy + s * 0.5f},
                               {sx, sy + s * 2},
                               {sx - s * 0.5f, sy + s * 0.5f},
                               {sx - s * 2, sy},
                               {sx - s * 0.5f, sy - s * 0.5f}}),
               Hex(0xe8f4ff, alpha * (1.f - i * 0.2f)));
    }
    return c;
}

} // namespace

Canvas DrawExplosion() {
    std::vector<Canvas> frames;
    for (int n = 0; n < 11; ++n)
        frames.push_back(Blast(n));
    return Sheet(frames, 10, 2, 80, 80);
}

Canvas DrawGameOver() {
    std::vector<Canvas> frames;
    for (int k = 0; k < 8; ++k)
        frames.push_back(Ghost(k));
    return Sheet(frames, 8, 1, 64, 100);
}
