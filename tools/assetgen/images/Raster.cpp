/*
 * Implements the toolkit declared in Raster.h: vector and colour helpers, a deterministic hash and
 * value noise, signed distance field builders, paints, and Canvas drawing. Shapes and paints are
 * closures over copied parameters. Fill and FillOnto evaluate them at pixel centres, turn distance
 * into coverage and blend the result. Canvas keeps straight-alpha float pixels, composited
 * source-over by Blend and quantised to 8 bits with an ordered dither only in ToRgba8. Rotated and
 * Sheet build new canvases out of existing ones.
 */
#include "Raster.h"

#include <algorithm>
#include <cmath>
#include <utility>

float Length(Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}
float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
Vec2 Rotate(Vec2 v, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Unpacks 0xRRGGBB into 0..1 channels; 0xff8000 gives r 1, g about 0.502 and b 0, with alpha
// supplied separately.
Rgba Hex(uint32_t rgb, float alpha) {
    return {((rgb >> 16) & 0xFF) / 255.f, ((rgb >> 8) & 0xFF) / 255.f, (rgb & 0xFF) / 255.f, alpha};
}
Rgba Mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// Lighter and Darker mix towards white or black with the target given c's own alpha, so alpha
// never changes. t 0 returns c and t 1 returns pure white or black.
Rgba Lighter(Rgba c, float t) {
    return Mix(c, Rgba{1, 1, 1, c.a}, t);
}
Rgba Darker(Rgba c, float t) {
    return Mix(c, Rgba{0, 0, 0, c.a}, t);
}
Rgba WithAlpha(Rgba c, float alpha) {
    return {c.r, c.g, c.b, alpha};
}

float Clamp01(float v) {
    return v < 0.f ? 0.f : (v > 1.f ? 1.f : v);
}
// Clamps, then applies the cubic 3t^2 - 2t^3; for example Smoothstep(0, 330, 165) gives t 0.5 and
// returns 0.5.
float Smoothstep(float e0, float e1, float v) {
    const float t = Clamp01((v - e0) / (e1 - e0));
    return t * t * (3.f - 2.f * t);
}

// Mixes the coordinates and seed with multiplies and xor-shifts, keeps the low 24 bits and scales
// them to 0..1. The same inputs always give the same value, which keeps scattered placements
// identical on every run.
float Hash01(int x, int y, uint32_t seed) {
    uint32_t h =
        static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    h *= 0xc2b2ae35u;
    h ^= h >> 16;
    return (h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

// Bilinear blend of hashed values at the four surrounding integer corners, with smoothstepped
// weights so the result has no visible creases at cell edges. At (2.5, 3.0), tx is 0.5 and ty 0,
// giving the average of the corners (2,3) and (3,3). The cell size is one input unit, so callers
// scale their coordinates to set the feature size.
float Noise(float x, float y, uint32_t seed) {
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const float tx = Smoothstep(0, 1, x - fx), ty = Smoothstep(0, 1, y - fy);
    const float a = Hash01(ix, iy, seed), b = Hash01(ix + 1, iy, seed);
    const float c = Hash01(ix, iy + 1, seed), d = Hash01(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
}

namespace shape {

Field Circle(Vec2 c, float r) {
    return [=](Vec2 p) { return Length(p - c) - r; };
}

Field Ellipse(Vec2 c, float rx, float ry) {
    // A close approximation of the true distance, good enough for edges a pixel wide.
    return [=](Vec2 p) {
        const Vec2 q = p - c;
        // k0 is the distance in units of the radii (1 on the boundary), and k1 behaves like its
        // gradient length. Dividing k0(k0 - 1) by k1 turns the result into approximate pixels.
        const float k0 = Length({q.x / rx, q.y / ry});
        const float k1 = Length({q.x / (rx * rx), q.y / (ry * ry)});
        // At the centre k1 is zero, so the depth of the nearest edge, min(rx, ry), is returned
        // instead.
        if (k1 < 1e-6f) return -std::min(rx, ry);
        return k0 * (k0 - 1.f) / k1;
    };
}

// q is the distance past each half extent shrunk by round. The outside part comes from the
// positive components and the inside part from the larger negative one, and subtracting round
// rounds the corners with that radius. For centre (0,0), half (10,5), round 0 and p (13,9), q is
// (3,4) and the distance is 5.
Field Box(Vec2 c, Vec2 half, float round) {
    return [=](Vec2 p) {
        const float qx = std::fabs(p.x - c.x) - half.x + round;
        const float qy = std::fabs(p.y - c.y) - half.y + round;
        const float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
        return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - round;
    };
}

Field Segment(Vec2 a, Vec2 b, float radius) {
    return [=](Vec2 p) {
        const Vec2 pa = p - a, ba = b - a;
        const float len2 = Dot(ba, ba);
        // h is the projection of p onto the segment, clamped to its ends; a zero-length segment
        // gives a circle of radius around a.
        const float h = len2 > 0 ? Clamp01(Dot(pa, ba) / len2) : 0.f;
        return Length(pa - ba * h) - radius;
    };
}

// d tracks the squared distance to the nearest edge, and s flips at each edge crossing by a ray
// from p, so inside points come out negative for either vertex order. Edge i runs from the
// previous vertex j, wrapping from the last vertex to the first.
Field Polygon(std::vector<Vec2> v) {
    return [v = std::move(v)](Vec2 p) {
        const size_t n = v.size();
        float d = Dot(p - v[0], p - v[0]);
        float s = 1.f;
        for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
            const Vec2 e = v[j] - v[i], w = p - v[i];
            const Vec2 b = w - e * Clamp01(Dot(w, e) / Dot(e, e));
            d = std::min(d, Dot(b, b));
            const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * std::sqrt(d);
    };
}

// min, max and max(a, -b) keep the sign and the zero edge where Fill needs them; only the
// one-pixel edge band depends on the magnitude.
Field Union(Field a, Field b) {
    return [=](Vec2 p) { return std::min(a(p), b(p)); };
}
Field Intersect(Field a, Field b) {
    return [=](Vec2 p) { return std::max(a(p), b(p)); };
}
Field Subtract(Field a, Field b) {
    return [=](Vec2 p) { return std::max(a(p), -b(p)); };
}
Field Grow(Field f, float by) {
    return [=](Vec2 p) { return f(p) - by; };
}
// A band of the given width centred on f's edge, half the width on each side.
Field Ring(Field f, float width) {
    return [=](Vec2 p) { return std::fabs(f(p)) - width * 0.5f; };
}
// Moves the sample point back by the inverse transform (remove the offset, then rotate by -radians
// about the pivot), so the shape appears rotated and then moved.
Field Placed(Field f, Vec2 pivot, float radians, Vec2 offset) {
    return [=](Vec2 p) { return f(Rotate(p - offset - pivot, -radians) + pivot); };
}
// y grows downwards, so points with p.y greater than y, below the line, are inside.
Field HalfPlaneBelow(float y) {
    return [=](Vec2 p) { return y - p.y; };
}

} // namespace shape

namespace paint {

Paint Solid(Rgba c) {
    return [=](Vec2) { return c; };
}

// The clamp holds c0 above y0 and c1 below y1.
Paint Vertical(float y0, Rgba c0, float y1, Rgba c1) {
    return [=](Vec2 p) { return Mix(c0, c1, Clamp01((p.y - y0) / (y1 - y0))); };
}

Paint Shaded(Rgba base, Vec2 c, float rx, float ry, float strength) {
    return [=](Vec2 p) {
        const float nx = (p.x - c.x) / rx, ny = (p.y - c.y) / ry;
        // Light from up-left; a soft terminator and a little bounce light at the lower rim.
        const float lit = Clamp01(0.5f - 0.42f * (nx * 0.6f + ny * 0.8f));
        // The darkening of the lower rim begins at 75% of the ellipse radius and is full at its
        // edge.
        const float rim = Smoothstep(0.75f, 1.f, std::sqrt(nx * nx + ny * ny));
        Rgba out = Mix(Darker(base, strength), Lighter(base, strength * 0.6f), lit);
        return Mix(out, Darker(base, strength * 1.2f), rim * 0.35f);
    };
}

} // namespace paint

Canvas::Canvas(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h) {}

// Source-over in straight alpha: each colour is weighted by its visible alpha and divided by the
// output alpha. For 50% red over opaque blue, sa is 0.5, k 0.5 and oa 1, giving r 0.5 and b 0.5.
// Pixels off the canvas are ignored, so shapes may spill over its edges.
void Canvas::Blend(int x, int y, Rgba c, float coverage) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    const float sa = Clamp01(c.a * coverage);
    if (sa <= 0.f) return;
    Rgba& d = At(x, y);
    const float oa = sa + d.a * (1.f - sa);
    if (oa <= 0.f) {
        d = {};
        return;
    }
    const float k = d.a * (1.f - sa);
    d.r = (c.r * sa + d.r * k) / oa;
    d.g = (c.g * sa + d.g * k) / oa;
    d.b = (c.b * sa + d.b * k) / oa;
    d.a = oa;
}

void Canvas::Fill(const Field& f, const Paint& p, float opacity) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Vec2 c{x + 0.5f, y + 0.5f};
            // Distance at the pixel centre becomes coverage: -0.5 or less is full, +0.5 or more is
            // none, and between is linear, so a distance of 0.2 gives 0.3.
            const float cov = Clamp01(0.5f - f(c));
            if (cov > 0.f) Blend(x, y, p(c), cov * opacity);
        }
}

// The rim is the shape grown by w and painted first; the shape on top leaves only a w-pixel band
// of line colour visible.
void Canvas::Outlined(const Field& f, const Paint& p, Rgba line, float w) {
    Fill(shape::Grow(f, w), line);
    Fill(f, p);
}

void Canvas::FillOnto(const Field& f, const Paint& p, float opacity) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Rgba& d = At(x, y);
            // Transparent pixels are skipped and alpha is never written, so shading cannot spread
            // beyond what was already drawn.
            if (d.a <= 0.f) continue;
            const Vec2 c{x + 0.5f, y + 0.5f};
            const float cov = Clamp01(0.5f - f(c));
            if (cov <= 0.f) continue;
            const Rgba s = p(c);
            const float t = Clamp01(s.a * cov * opacity);
            d.r += (s.r - d.r) * t;
            d.g += (s.g - d.g) * t;
            d.b += (s.b - d.b) * t;
        }
}

void Canvas::Rect(int x0, int y0, int w, int h, Rgba c) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            Blend(x, y, c, 1.f);
}

void Canvas::Blit(const Canvas& src, int ox, int oy, float opacity) {
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x)
            Blend(ox + x, oy + y, src.At(x, y), opacity);
}

// Each destination pixel reads src at (x / scale, y / scale), so every source pixel becomes a
// scale by scale block.
void Canvas::BlitScaled(const Canvas& src, int ox, int oy, int scale) {
    for (int y = 0; y < src.height * scale; ++y)
        for (int x = 0; x < src.width * scale; ++x)
            Blend(ox + x, oy + y, src.At(x / scale, y / scale), 1.f);
}

// Two passes. The first takes the strongest neighbour alpha within a disc, weighted by reach,
// which is 1 well inside the radius and fades over the last pixel. With radius 1.5, a diagonal
// neighbour at about 1.414 gets a reach of about 0.586. Results go into grown, so this pass reads
// only the original alphas.
void Canvas::Silhouette(Rgba c, float radius) {
    const int r = static_cast<int>(std::ceil(radius));
    std::vector<float> grown(pixels.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float best = 0.f;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    const int sx = x + dx, sy = y + dy;
                    if (sx < 0 || sy < 0 || sx >= width || sy >= height) continue;
                    const float reach = Clamp01(radius + 0.5f - std::sqrt(float(dx * dx + dy * dy)));
                    best = std::max(best, At(sx, sy).a * reach);
                }
            grown[static_cast<size_t>(y) * width + x] = best;
        }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The original pixel is copied before it is replaced by the outline colour, then
            // blended back on top.
            const Rgba top = At(x, y);
            Rgba& d = At(x, y);
            d = WithAlpha(c, c.a * grown[static_cast<size_t>(y) * width + x]);
            Blend(x, y, top, 1.f);
        }
}

void Canvas::KeepOnly(int x0, int y0, int w, int h) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (x < x0 || y < y0 || x >= x0 + w || y >= y0 + h) At(x, y) = {};
}

Canvas Canvas::Crop(int x0, int y0, int w, int h) const {
    Canvas out(w, h);
    // Parts of the rectangle outside the source stay transparent in the result.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x0 + x >= 0 && y0 + y >= 0 && x0 + x < width && y0 + y < height)
                out.At(x, y) = At(x0 + x, y0 + y);
    return out;
}

std::vector<uint8_t> Canvas::ToRgba8() const {
    static constexpr int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    std::vector<uint8_t> out(pixels.size() * 4);
    auto q = [](float v, float d) {
        return static_cast<uint8_t>(std::clamp(std::floor(Clamp01(v) * 255.f + 0.5f + d), 0.f, 255.f));
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgba& c = At(x, y);
            // Offsets stay inside (-0.5, 0.5), so exact 8-bit colours never move.
            const float d = (bayer[y & 3][x & 3] + 0.5f) / 16.f - 0.5f;
            uint8_t* o = &out[(static_cast<size_t>(y) * width + x) * 4];
            const uint8_t a = q(c.a, d);
            // Fully transparent pixels get zero colour, so hidden colour never reaches the file's
            // bytes.
            o[0] = a ? q(c.r, d) : 0;
            o[1] = a ? q(c.g, d) : 0;
            o[2] = a ? q(c.b, d) : 0;
            o[3] = a;
        }
    return out;
}

// Each piece is clipped to pw by ph, and cells without a piece stay transparent.
Canvas Sheet(const std::vector<Canvas>& pieces, int columns, int rows, int pw, int ph) {
    Canvas out(columns * pw, rows * ph);
    for (size_t i = 0; i < pieces.size(); ++i) {
        const int cx = static_cast<int>(i) % columns, cy = static_cast<int>(i) / columns;
        const Canvas& piece = pieces[i];
        for (int y = 0; y < ph && y < piece.Height(); ++y)
            for (int x = 0; x < pw && x < piece.Width(); ++x)
                out.At(cx * pw + x, cy * ph + y) = piece.At(x, y);
    }
    return out;
}

Canvas Rotated(const Canvas& src, Vec2 pivot, float radians) {
    Canvas out(src.Width(), src.Height());
    // Interpolating premultiplied colour keeps transparent neighbours from pulling edge colours
    // towards their hidden colour; samples off the source read as transparent.
    auto premultiplied = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= src.Width() || y >= src.Height()) return Rgba{};
        const Rgba& c = src.At(x, y);
        return Rgba{c.r * c.a, c.g * c.a, c.b * c.a, c.a};
    };
    for (int y = 0; y < out.Height(); ++y)
        for (int x = 0; x < out.Width(); ++x) {
            // Inverse-rotates the output pixel centre, then subtracts half a pixel so the floor
            // gives the upper-left of the four source pixels.
            const Vec2 p = Rotate(Vec2{x + 0.5f, y + 0.5f} - pivot, -radians) + pivot - Vec2{0.5f, 0.5f};
            const int x0 = static_cast<int>(std::floor(p.x)), y0 = static_cast<int>(std::floor(p.y));
            const float tx = p.x - x0, ty = p.y - y0;
            const Rgba top = Mix(premultiplied(x0, y0), premultiplied(x0 + 1, y0), tx);
            const Rgba bottom = Mix(premultiplied(x0, y0 + 1), premultiplied(x0 + 1, y0 + 1), tx);
            const Rgba c = Mix(top, bottom, ty);
            // Dividing by alpha restores straight colour; alpha this close to zero becomes fully
            // transparent instead.
            out.At(x, y) = c.a > 1e-6f ? Rgba{c.r / c.a, c.g / c.a, c.b / c.a, c.a} : Rgba{};
        }
    return out;
}
