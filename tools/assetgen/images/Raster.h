// A small raster toolkit for drawing sprites by code: shapes are signed distance fields (negative
// inside, in pixels), so every edge is anti-aliased and outlines are just grown shapes.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

struct Vec2 {
    float x = 0, y = 0;
};
inline Vec2 operator+(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vec2 operator-(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vec2 operator*(Vec2 a, float k) {
    return {a.x * k, a.y * k};
}
float Length(Vec2 v);
float Dot(Vec2 a, Vec2 b);
Vec2 Rotate(Vec2 v, float radians);

// Straight (not premultiplied) colour, components 0..1.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};
Rgba Hex(uint32_t rgb, float alpha = 1.f);
Rgba Mix(Rgba a, Rgba b, float t);
Rgba Lighter(Rgba c, float t);
Rgba Darker(Rgba c, float t);
Rgba WithAlpha(Rgba c, float alpha);

float Clamp01(float v);
float Smoothstep(float e0, float e1, float v);
// Deterministic value noise in 0..1 (smooth over a grid of `scale` pixels).
float Noise(float x, float y, uint32_t seed);
float Hash01(int x, int y, uint32_t seed);

using Field = std::function<float(Vec2)>;
using Paint = std::function<Rgba(Vec2)>;

namespace shape {
Field Circle(Vec2 c, float r);
Field Ellipse(Vec2 c, float rx, float ry);
Field Box(Vec2 c, Vec2 half, float round = 0.f);
Field Segment(Vec2 a, Vec2 b, float radius);
Field Polygon(std::vector<Vec2> points);
Field Union(Field a, Field b);
Field Intersect(Field a, Field b);
Field Subtract(Field a, Field b);
Field Grow(Field f, float by);
Field Ring(Field f, float width);
// The field seen through a rotation by `radians` about `pivot` and then a move by `offset`.
Field Placed(Field f, Vec2 pivot, float radians, Vec2 offset = {});
Field HalfPlaneBelow(float y);
} // namespace shape

namespace paint {
Paint Solid(Rgba c);
Paint Vertical(float y0, Rgba c0, float y1, Rgba c1);
// Light from the upper left: lighter towards it, darker away, over an ellipse's extent.
Paint Shaded(Rgba base, Vec2 c, float rx, float ry, float strength = 0.35f);
} // namespace paint

class Canvas {
public:
    Canvas(int width, int height);

    int Width() const { return width; }
    int Height() const { return height; }
    Rgba& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    const Rgba& At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }

    void Blend(int x, int y, Rgba c, float coverage);
    void Fill(const Field& f, const Paint& p, float opacity = 1.f);
    void Fill(const Field& f, Rgba c) { Fill(f, paint::Solid(c)); }
    // The shape in `p` with a `line`-coloured rim of `width` pixels around it.
    void Outlined(const Field& f, const Paint& p, Rgba line, float width = 1.5f);
    void Outlined(const Field& f, Rgba c, Rgba line, float width = 1.5f) {
        Outlined(f, paint::Solid(c), line, width);
    }
    // Only where the canvas already has colour (keeps the shape's alpha), e.g. shading and texture.
    void FillOnto(const Field& f, const Paint& p, float opacity = 1.f);
    void Rect(int x, int y, int w, int h, Rgba c);
    void Blit(const Canvas& src, int x, int y, float opacity = 1.f);
    // Nearest-neighbour integer scale, for inspection sheets.
    void BlitScaled(const Canvas& src, int x, int y, int scale);
    // Dilates the alpha mask by `radius` and puts `c` behind everything: a silhouette outline.
    void Silhouette(Rgba c, float radius);
    // Clears everything outside the rectangle.
    void KeepOnly(int x, int y, int w, int h);
    Canvas Crop(int x, int y, int w, int h) const;

    // 8-bit RGBA rows with an ordered dither so gradients do not band; flat colours stay flat.
    std::vector<uint8_t> ToRgba8() const;

private:
    int width, height;
    std::vector<Rgba> pixels;
};

// The image turned by `radians` about `pivot` (bilinear, on premultiplied colour).
Canvas Rotated(const Canvas& src, Vec2 pivot, float radians);

// Places the pieces of one sheet row by row (piece i at column i mod columns, row i div columns).
Canvas Sheet(const std::vector<Canvas>& pieces, int columns, int rows, int pieceWidth, int pieceHeight);
