/*
 * Turns a string into a coverage mask with FreeType and paints it as styled lettering. Font owns a
 * FreeType library and face through Impl for its whole lifetime. Render rasterises each glyph,
 * sets the glyphs side by side by their ink width, and merges them into one padded Mask. Dilate
 * grows a mask by a radius. DrawLettering uses dilated copies to stamp a shadow, an outline and an
 * inner rim under the text, whose fill gets a vertical gradient with a shiny band.
 */
#include "Lettering.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <stdexcept>

struct Font::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

// On either failure, this frees what was already created and then throws. The destructor does not
// run when a constructor throws.
Font::Font(const std::string& path) : impl(new Impl) {
    if (FT_Init_FreeType(&impl->library) != 0) {
        delete impl;
        throw std::runtime_error("cannot initialise FreeType");
    }
    if (FT_New_Face(impl->library, path.c_str(), 0, &impl->face) != 0) {
        FT_Done_FreeType(impl->library);
        delete impl;
        throw std::runtime_error("cannot open font " + path);
    }
}

Font::~Font() {
    FT_Done_Face(impl->face);
    FT_Done_FreeType(impl->library);
    delete impl;
}

Mask Font::Render(const std::u32string& text, int pixelSize, float embolden, int pad, float tracking) const {
    FT_Face face = impl->face;
    // The pixel size is set on the shared face on every call, so Render changes the face's state
    // even though it is const.
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    struct Glyph {
        int x, y, w, h;
        std::vector<float> cov;
    };
    std::vector<Glyph> glyphs;
    // The font is monospaced; letters are set by their ink instead, `tracking` pixels apart.
    float penX = 0;
    // Converts the embolden amount into 26.6 fixed point: 1.5 becomes 96.
    const int strength = static_cast<int>(embolden * 64.f);
    for (char32_t ch : text) {
        if (ch == U' ') {
            // A space advances the pen by 0.3 of the pixel size: 9.6 px at size 32.
            penX += pixelSize * 0.3f;
            continue;
        }
        const FT_UInt index = FT_Get_Char_Index(face, ch);
        // A glyph that fails to load or render is skipped and does not move the pen.
        if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING) != 0) continue;
        if (face->glyph->format == FT_GLYPH_FORMAT_OUTLINE && strength > 0)
            FT_Outline_Embolden(&face->glyph->outline, strength);
        if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) continue;
        const FT_Bitmap& bm = face->glyph->bitmap;
        // y is the negative of bitmap_top, so each glyph's top is measured downward from the
        // baseline at 0.
        Glyph g{static_cast<int>(std::lround(penX)),
                -face->glyph->bitmap_top,
                static_cast<int>(bm.width),
                static_cast<int>(bm.rows),
                {}};
        g.cov.resize(static_cast<size_t>(g.w) * g.h);
        for (int y = 0; y < g.h; ++y)
            for (int x = 0; x < g.w; ++x)
                g.cov[static_cast<size_t>(y) * g.w + x] = bm.buffer[y * bm.pitch + x] / 255.f;
        // The pen advances by the ink width plus tracking, not by the font's own advance.
        penX += g.w + tracking;
        glyphs.push_back(std::move(g));
    }
    // The bounds start at 0..1, so text with no ink gives a 1×1 mask plus padding. The first flag
    // makes the bounds start from the first inked glyph rather than from the origin.
    int minX = 0, minY = 0, maxX = 1, maxY = 1;
    bool first = true;
    for (const Glyph& g : glyphs) {
        if (g.w == 0 || g.h == 0) continue;
        if (first) {
            minX = g.x, minY = g.y, maxX = g.x + g.w, maxY = g.y + g.h;
            first = false;
        }
        minX = std::min(minX, g.x), minY = std::min(minY, g.y);
        maxX = std::max(maxX, g.x + g.w), maxY = std::max(maxY, g.y + g.h);
    }
    Mask m;
    // For example, ink spanning x 0..50 and y −24..6 with pad 4 gives a 58×38 mask.
    m.width = maxX - minX + 2 * pad;
    m.height = maxY - minY + 2 * pad;
    m.coverage.assign(static_cast<size_t>(m.width) * m.height, 0.f);
    for (const Glyph& g : glyphs)
        for (int y = 0; y < g.h; ++y)
            for (int x = 0; x < g.w; ++x) {
                float& d =
                    m.coverage[static_cast<size_t>(g.y - minY + pad + y) * m.width + (g.x - minX + pad + x)];
                // Taking the max merges glyphs that overlap, such as those with negative tracking.
                d = std::max(d, g.cov[static_cast<size_t>(y) * g.w + x]);
            }
    return m;
}

Mask Dilate(const Mask& m, float radius) {
    const int r = static_cast<int>(std::ceil(radius));
    Mask out{m.width, m.height, std::vector<float>(m.coverage.size(), 0.f)};
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) {
            float best = 0.f;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    // Reach fades over the last pixel of the radius. With radius 2, an offset of
                    // (1,1) gets reach 1, (2,0) gets 0.5 and (2,2) gets 0. Each output pixel keeps
                    // the strongest coverage × reach found among its neighbours.
                    const float reach = Clamp01(radius + 0.5f - std::sqrt(float(dx * dx + dy * dy)));
                    if (reach > 0.f) best = std::max(best, m.At(x + dx, y + dy) * reach);
                }
            out.coverage[static_cast<size_t>(y) * m.width + x] = best;
        }
    return out;
}

void DrawLettering(Canvas& canvas, const Mask& text, int cx, int cy, const TextStyle& s) {
    // Centres the mask on cx, cy.
    const int ox = cx - text.width / 2, oy = cy - text.height / 2;
    // Vertical extent of the ink, for the gradient.
    int top = text.height, bottom = 0;
    for (int y = 0; y < text.height; ++y)
        for (int x = 0; x < text.width; ++x)
            if (text.At(x, y) > 0.5f) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    const Mask rim = Dilate(text, s.outlineWidth);
    const Mask inner = Dilate(text, 1.2f);
    auto stamp = [&](const Mask& m, int dx, int dy, auto colourAt) {
        for (int y = 0; y < m.height; ++y)
            for (int x = 0; x < m.width; ++x) {
                const float c = m.At(x, y);
                if (c > 0.f) canvas.Blend(ox + x + dx, oy + y + dy, colourAt(x, y), c);
            }
    };
    // Layers are stamped in order: shadow, outline, inner rim, then fill, each over the previous
    // one. The shadow and inner rim are skipped when their alpha is 0.
    if (s.shadow.a > 0.f) stamp(rim, s.shadowOffset, s.shadowOffset, [&](int, int) { return s.shadow; });
    stamp(rim, 0, 0, [&](int, int) { return s.outline; });
    if (s.inner.a > 0.f) stamp(inner, 0, 0, [&](int, int) { return s.inner; });
    const float span = std::max(1, bottom - top);
    stamp(text, 0, 0, [&](int, int y) {
        const float t = Clamp01((y - top) / span);
        Rgba c = Mix(s.top, s.bottom, t);
        // A glossy band across the upper part of the letters.
        const float band = Smoothstep(0.18f, 0.3f, t) * (1.f - Smoothstep(0.42f, 0.5f, t));
        return Lighter(c, s.shine * band);
    });
}
