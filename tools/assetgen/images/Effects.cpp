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

const float kFireRadius[5] = {12, 22, 31, 36.5f, 38.5f};

// The fireball while it burns (frames 0-4): a noisy ball glowing hot at the centre.
void Fireball(Canvas& c, int n) {
    static const float heat[5] = {1.f, 1.f, 0.95f, 0.85f, 0.7f};
    const float R = kFireRadius[n];
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x) {
            const float dx = x + 0.5f - 40.f, dy = y + 0.5f - 40.f;
            const float dist = std::sqrt(dx * dx + dy * dy);
            if (dist > 39.f) continue;
            // Billows drift upwards as the fire ages.
            const float nz = Fbm(x / 9.f, (y + n * 2.5f) / 9.f, 101);
            const float edge = std::min(R, 37.f) * (0.88f + 0.16f * nz);
            const float cover = Clamp01(edge - dist + 0.5f);
            if (cover <= 0.f) continue;
            const float d = dist / std::max(edge, 1.f);
            float h = heat[n] * (1.f - std::pow(d, 1.6f)) + (nz - 0.5f) * 0.45f * (0.4f + heat[n]);
            h += heat[n] * 0.25f * (1.f - d);
            c.Blend(x, y, Heat(h), cover);
        }
}

// One rounded billow of the burnt-out cloud.
struct Puff {
    Vec2 at;
    float radius, density, heat;
    float phase; // turns its lobes, so no two puffs have the same outline
};

// The burnt-out cloud (frames 5-10): the ball breaks into soft round puffs that drift apart and up,
// swell, cool from glowing orange to grey smoke and thin out. Puffs are summed as density, so where
// they overlap they merge into one billow instead of showing each other's rims.
void Smoke(Canvas& c, int n) {
    static const float thin[6] = {1.f, 0.78f, 0.58f, 0.4f, 0.25f, 0.12f};
    static const float glow[6] = {0.8f, 0.4f, 0.16f, 0.05f, 0.f, 0.f};
    const int k = n - 5;
    const float t = k / 5.f;
    const int count = 13;
    Puff puffs[count];
    for (int i = 0; i < count; ++i) {
        // The first puff is the cloud's heart; the others ring it where the fireball's rim was.
        const float a = (i - 1) * 2.f * kPi / (count - 1) + Hash01(i, 0, 404) * 0.5f;
        const float from = i == 0 ? 2.f : 13.f + Hash01(i, 1, 404) * 9.f;
        const float spread = i == 0 ? 0.f : 5.f + Hash01(i, 2, 404) * 7.f;
        const float r0 = i == 0 ? 17.f : 11.f + Hash01(i, 3, 404) * 4.f;
        Puff& p = puffs[i];
        p.radius = r0 * (1.f + 0.3f * t);
        const Vec2 dir{std::cos(a), std::sin(a)};
        p.at = Vec2{40, 40} + dir * (from + spread * t) + Vec2{0, -7.f * t};
        // Stay inside the round picture, with room for the soft edge.
        const Vec2 off = p.at - Vec2{40, 40};
        const float reach = Length(off) + p.radius * 1.12f;
        if (reach > 38.f) p.at = Vec2{40, 40} + off * ((38.f - p.radius * 1.12f) / Length(off));
        // The heart empties first, so the cloud opens up as it thins.
        const float keep = i == 0 ? 1.f - 0.8f * t : 1.f - t * (0.3f + 0.5f * Hash01(i, 4, 404));
        p.density = thin[k] * keep;
        p.heat = glow[k] * (i == 0 ? 1.f : 0.6f);
        p.phase = Hash01(i, 5, 404) * 2.f * kPi;
    }
    const Rgba soot = Hex(0x3e3634), ash = Hex(0xc4bcb4);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x) {
            const Vec2 p{x + 0.5f, y + 0.5f};
            float density = 0.f, warmth = 0.f, light = 0.f;
            for (const Puff& f : puffs) {
                const Vec2 q = p - f.at;
                const float dist = Length(q);
                if (dist > f.radius * 1.12f) continue;
                // Rounded lobes around the rim rather than a circle.
                const float theta = std::atan2(q.y, q.x);
                const float rim = f.radius * (1.f + 0.07f * std::sin(3.f * theta + f.phase) +
                                              0.04f * std::sin(5.f * theta - f.phase));
                const float d = dist / rim;
                const float w = f.density * (1.f - Smoothstep(0.35f, 1.f, d));
                if (w <= 0.f) continue;
                density += w;
                warmth += w * f.heat * (1.f - d);
                // Lit from the upper left: the top of each billow is paler than its underside.
                light += w * Clamp01(0.5f - (q.x + q.y * 1.3f) / (f.radius * 2.f));
            }
            if (density <= 0.f) continue;
            const float alpha = (1.f - std::exp(-2.4f * density)) * std::pow(thin[k], 0.6f);
            const float grain = Noise(x / 4.f, (y + n * 3.f) / 4.f, 505) - 0.5f;
            // Fresh smoke is dark and glows inside; it pales as it spreads.
            const float hot = warmth / density;
            Rgba col = Mix(soot, ash, Clamp01(light / density * 0.9f + grain * 0.2f + t * 0.3f - 0.1f));
            col = Mix(col, Heat(0.3f + hot * 0.6f), Clamp01(hot * 1.6f));
            c.Blend(x, y, col, alpha);
        }
}

Canvas Blast(int n) {
    Canvas c(80, 80);
    if (n < 5)
        Fireball(c, n);
    else
        Smoke(c, n);
    // A bright shock ring at the start.
    if (n >= 1 && n <= 4) {
        const float ringR = std::min(37.f, kFireRadius[n] + 2.f + n);
        c.Fill(shape::Ring(shape::Circle({40, 40}, ringR), 2.5f - n * 0.4f),
               Hex(0xfff6d0, 0.75f - n * 0.15f));
    }
    // Flying embers once it has burst, dimming as they fly.
    if (n >= 3 && n <= 8) {
        for (int i = 0; i < 7; ++i) {
            const float a = Hash01(i, 0, 303) * 2 * kPi;
            const float r = std::min(36.f, 18.f + n * 2.f + Hash01(i, 1, 303) * 8.f);
            Vec2 p{40 + std::cos(a) * r, 40 + std::sin(a) * r - (n - 3) * 0.8f};
            // Embers drift up but stay inside the picture's circle.
            const float out = Length(p - Vec2{40, 40});
            if (out > 36.f) p = Vec2{40, 40} + (p - Vec2{40, 40}) * (36.f / out);
            c.Fill(shape::Circle(p, 1.6f - n * 0.09f), Hex(0xffc040, std::max(0.f, 1.f - (n - 3) * 0.17f)));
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
