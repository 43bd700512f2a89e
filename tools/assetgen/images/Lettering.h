// Text rendered with FreeType into coverage masks, then styled (outline, gradient, shadow).
#pragma once

#include "Raster.h"

#include <string>

struct Mask {
    int width = 0, height = 0;
    std::vector<float> coverage;
    float At(int x, int y) const {
        return (x < 0 || y < 0 || x >= width || y >= height) ? 0.f
                                                             : coverage[static_cast<size_t>(y) * width + x];
    }
};

// The mask grown by `radius` pixels (a round pen), anti-aliased.
Mask Dilate(const Mask& m, float radius);

class Font {
public:
    // Throws std::runtime_error when the font cannot be opened.
    explicit Font(const std::string& path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The text at `pixelSize`, glyphs made heavier by `embolden` pixels and set `tracking` pixels apart
    // by their ink, with `pad` empty pixels around.
    Mask Render(const std::u32string& text, int pixelSize, float embolden, int pad,
                float tracking = 0.f) const;

private:
    struct Impl;
    Impl* impl;
};

struct TextStyle {
    Rgba top, bottom;   // fill gradient over the letters' height
    Rgba outline;       // rim colour
    float outlineWidth; // pixels
    Rgba inner;         // thin light line between fill and rim (alpha 0 for none)
    Rgba shadow;        // drop shadow (alpha 0 for none)
    int shadowOffset;
    float shine; // strength of the light band on the upper half of the letters
};

// Draws the mask centred on (cx, cy).
void DrawLettering(Canvas& canvas, const Mask& text, int cx, int cy, const TextStyle& style);
