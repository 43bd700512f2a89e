// The wallpaper behind the title, the stage and the ending: a calm sky with clouds, far mountains,
// a castle on a hill and rolling meadows. Kept soft so the sprites stand out in front of it.
#include "Artwork.h"

#include <cmath>

namespace {

// A wavy horizon: everything below `base + waves` is inside.
Field Hills(float base, float a1, float f1, float a2, float f2, float phase) {
    // h is the horizon height at p.x, and points below it (larger p.y) come out negative. On a
    // crest the slope is 0, so the distance is simply h - p.y.
    return [=](Vec2 p) {
        const float h = base + a1 * std::sin(p.x * f1 + phase) + a2 * std::sin(p.x * f2 + phase * 1.7f);
        // Divided by the slope's length so the edge stays one pixel soft.
        const float slope =
            a1 * f1 * std::cos(p.x * f1 + phase) + a2 * f2 * std::cos(p.x * f2 + phase * 1.7f);
        return (h - p.y) / std::sqrt(1.f + slope * slope);
    };
}

void Cloud(Canvas& c, Vec2 at, float s, float alpha) {
    // The cloud is a flat ellipse base plus four round puffs, with offsets and radii scaled by s.
    Field f = shape::Ellipse({at.x, at.y + 4 * s}, 34 * s, 9 * s);
    const Vec2 puffs[] = {{-20, 0}, {-5, -8}, {12, -5}, {24, 1}};
    const float sizes[] = {12, 16, 14, 10};
    for (int i = 0; i < 4; ++i)
        f = shape::Union(f, shape::Circle(at + puffs[i] * s, sizes[i] * s));
    // A pale halo, the cloud grown by one pixel at 60% alpha, is drawn first so the white body
    // sits on a soft blue rim.
    c.Fill(shape::Grow(f, 1.f), Hex(0xbcd2ea, alpha * 0.6f));
    c.Fill(f, paint::Vertical(at.y - 20 * s, Hex(0xffffff, alpha), at.y + 12 * s, Hex(0xe6eef8, alpha)));
}

void Castle(Canvas& c, Vec2 base) {
    const Rgba wall = Hex(0xa8b8d4), dark = Hex(0x8ea0c0), roof = Hex(0x8a7cb8);
    // Each tower is a wall, with its right half redrawn darker (centre x + w/4, half width w/4), a
    // roof triangle overhanging 3 pixels per side, a window and a pennant on the roof tip.
    auto tower = [&](float x, float w, float h) {
        c.Fill(shape::Box({x, base.y - h / 2}, {w / 2, h / 2}), wall);
        c.Fill(shape::Box({x + w / 4, base.y - h / 2}, {w / 4, h / 2}), dark);
        c.Fill(shape::Polygon(
                   {{x - w / 2 - 3, base.y - h}, {x, base.y - h - w * 1.3f}, {x + w / 2 + 3, base.y - h}}),
               roof);
        c.Fill(shape::Box({x, base.y - h * 0.6f}, {1.6f, 3.f}, 1.5f), Hex(0x6a7aa0));
        // Pennant.
        const float tip = base.y - h - w * 1.3f;
        c.Fill(shape::Segment({x, tip}, {x, tip - 9}, 0.6f), Hex(0x6a7aa0));
        c.Fill(shape::Polygon({{x, tip - 9}, {x + 8, tip - 7}, {x, tip - 5}}), Hex(0xe2736a));
    };
    c.Fill(shape::Box({base.x, base.y - 18}, {42, 18}), wall);
    c.Fill(shape::Box({base.x + 21, base.y - 18}, {21, 18}), dark);
    // Eleven merlons, 8 pixels apart, from base.x - 40 to base.x + 40 along the top of the curtain
    // wall.
    for (int i = 0; i < 11; ++i)
        c.Fill(shape::Box({base.x - 40 + i * 8.f, base.y - 38}, {2.5f, 3.f}), wall);
    c.Fill(shape::Box({base.x, base.y - 8}, {6, 8}, 5), Hex(0x6a7aa0));
    tower(base.x - 42, 16, 52);
    tower(base.x + 42, 16, 52);
    tower(base.x, 20, 74);
}

void Tree(Canvas& c, Vec2 at, float s, Rgba leaf) {
    c.Fill(shape::Box({at.x, at.y - 6 * s}, {2.f * s, 6 * s}), Hex(0x7a5a48));
    const Field crown = shape::Union(shape::Circle({at.x, at.y - 16 * s}, 9 * s),
                                     shape::Circle({at.x - 5 * s, at.y - 11 * s}, 6 * s));
    c.Fill(shape::Union(crown, shape::Circle({at.x + 5 * s, at.y - 11 * s}, 6 * s)),
           paint::Shaded(leaf, {at.x, at.y - 14 * s}, 10 * s, 10 * s, 0.25f));
}

} // namespace

Canvas DrawWallpaper() {
    Canvas c(640, 480);
    // Sky, with a soft sun glow.
    c.Fill(shape::Box({320, 240}, {320, 240}), [](Vec2 p) {
        Rgba sky = Mix(Hex(0x6eaee6), Hex(0xd8ecfa), Smoothstep(0, 330, p.y));
        const float d = Length(p - Vec2{520, 70});
        sky = Mix(sky, Hex(0xfff6da), 0.55f * std::exp(-d * d / 9000.f));
        return sky;
    });
    c.Fill(shape::Circle({520, 70}, 24), Hex(0xfffbea, 0.9f));
    Cloud(c, {110, 80}, 1.2f, 0.9f);
    Cloud(c, {330, 50}, 0.8f, 0.8f);
    Cloud(c, {600, 150}, 1.0f, 0.85f);
    Cloud(c, {240, 190}, 0.7f, 0.7f);
    Cloud(c, {470, 230}, 0.6f, 0.65f);
    // Far mountains with snowy tips.
    const Field mountains = [](Vec2 p) {
        // Subtracting two |sin| ridges from 275 makes sharp peaks; dividing by 1.6 scales the
        // vertical gap down for the slopes, so edges stay about a pixel soft.
        const float peaks = 275.f - 45.f * std::fabs(std::sin(p.x * 0.011f + 0.4f)) -
                            25.f * std::fabs(std::sin(p.x * 0.027f + 1.3f));
        return (peaks - p.y) / 1.6f;
    };
    c.Fill(mountains, paint::Vertical(210, Hex(0xa6bedc), 330, Hex(0xc4d6ea)));
    // p.y - 238 is negative above y 238, so the intersection keeps only the mountain parts above
    // that line for the snow.
    c.Fill(shape::Intersect(mountains, [](Vec2 p) { return p.y - 238.f; }), Hex(0xf2f8ff, 0.85f));
    // The castle on its hill.
    const Field hill =
        shape::Union(Hills(318, 14, 0.012f, 5, 0.05f, 2.0f), shape::Ellipse({450, 308}, 80, 22));
    // Layers go back to front, so the castle is drawn before its hill, which then covers the
    // castle's foot.
    Castle(c, {450, 290});
    c.Fill(hill, paint::Vertical(290, Hex(0x9cc890), 380, Hex(0x8aba80)));
    // Meadows, nearer and a little darker.
    c.Fill(Hills(372, 12, 0.017f, 6, 0.041f, 0.7f), paint::Vertical(350, Hex(0x86bd72), 430, Hex(0x74ab64)));
    // Positions are jittered by Hash01 with fixed seeds, so the trees land in the same place on
    // each run. The nearest meadow is drawn afterwards and covers their bases.
    for (int i = 0; i < 9; ++i)
        Tree(c, {40.f + i * 72.f + Hash01(i, 0, 9) * 30.f, 378.f + Hash01(i, 1, 9) * 10.f}, 0.8f,
             Hex(0x5f9c5a));
    c.Fill(Hills(430, 10, 0.021f, 5, 0.06f, 2.6f), paint::Vertical(410, Hex(0x6aa45c), 480, Hex(0x5a9450)));
    // A few flowers in the nearest grass.
    for (int i = 0; i < 40; ++i) {
        const float x = Hash01(i, 2, 77) * 640.f, y = 448.f + Hash01(i, 3, 77) * 30.f;
        // Every third flower (i divisible by 3) is pink; the rest are white.
        c.Fill(shape::Circle({x, y}, 1.6f), i % 3 ? Hex(0xfff4f0, 0.8f) : Hex(0xffd0e0, 0.8f));
    }
    return c;
}
