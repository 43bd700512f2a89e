// Drawing primitives and the draw settings (blend mode, brightness).
#include "DxLib.h"
#include "graphics/Graphics.h"
#include "graphics/GraphicsState.h"
#include "support/Trace.h"
#include "support/TraceArgs.h"

#include <algorithm>
#include <cmath>

namespace Platform::Graphics {
namespace {

// False with no renderer or with an empty clip rectangle (SetDrawArea can leave it 0 wide or
// high); the drawing calls then return 0 and draw nothing.
bool CanDraw(const State& state) {
    return state.renderer && state.clip.w > 0 && state.clip.h > 0;
}

// Only the low 8 bits of component count, scaled by bright / 255: component 200 at bright 128
// gives 25600 / 255 = 100; bright 255 leaves it as it is.
Uint8 Scale(unsigned int component, int bright) {
    return static_cast<Uint8>((component & 0xFF) * bright / 255);
}

// Sets the renderer's colour and blend mode for a filled shape in the current settings.
void PrepareShape(State& state, unsigned int colour) {
    // Opaque unless alpha blending is on; with NOBLEND the colour replaces the target's pixels
    // outright.
    Uint8 alpha = 255;
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    if (state.blendMode == DX_BLENDMODE_ALPHA) {
        mode = SDL_BLENDMODE_BLEND;
        alpha = static_cast<Uint8>(state.blendValue);
    } else if (state.blendMode == DX_BLENDMODE_MUL) {
        mode = SDL_BLENDMODE_MUL;
    }
    // The renderer's draw mode and colour are shared by every caller, so each shape sets both
    // again.
    SDL_SetRenderDrawBlendMode(state.renderer, mode);
    // colour is 0xRRGGBB as GetColor packs it; each channel is scaled by its own brightness.
    SDL_SetRenderDrawColor(state.renderer, Scale(colour >> 16, state.brightRed),
                           Scale(colour >> 8, state.brightGreen), Scale(colour, state.brightBlue), alpha);
}

// Sets a texture's blend mode, opacity and colour modulation for the current settings; the blend mode.
SDL_BlendMode PrepareTexture(State& state, SDL_Texture* texture, bool honourAlpha, unsigned int tint) {
    // Outside ALPHA and MUL, honourAlpha alone decides between blending by the texture's alpha and
    // a plain copy.
    SDL_BlendMode mode = honourAlpha ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
    Uint8 alpha = 255;
    if (state.blendMode == DX_BLENDMODE_ALPHA) {
        mode = SDL_BLENDMODE_BLEND;
        alpha = static_cast<Uint8>(state.blendValue);
    } else if (state.blendMode == DX_BLENDMODE_MUL) {
        mode = SDL_BLENDMODE_MUL;
    }
    SDL_SetTextureBlendMode(texture, mode);
    // Set on every draw, so an alpha set by an earlier ALPHA draw of the same texture does not
    // carry over to a later one.
    SDL_SetTextureAlphaMod(texture, alpha);
    SDL_SetTextureColorMod(texture, Scale(tint >> 16, state.brightRed), Scale(tint >> 8, state.brightGreen),
                           Scale(tint, state.brightBlue));
    // Returned so that DrawGraph can tell whether blending will skip transparent pixels.
    return mode;
}

} // namespace

// Always honours the texture's alpha; colour multiplies the pixels as well as the brightness does.
void DrawTinted(SDL_Texture* texture, const SDL_Rect& source, const SDL_Rect& dst, unsigned int colour) {
    State& state = GetState();
    if (!CanDraw(state) || !texture) return;
    PrepareTexture(state, texture, true, colour);
    SDL_RenderCopy(state.renderer, texture, &source, &dst);
}

} // namespace Platform::Graphics

using namespace Platform::Graphics;

// Each channel is clamped first: (300, 128, -5) gives 0xFF8000.
unsigned int GetColor(int red, int green, int blue) {
    return (static_cast<unsigned int>(std::clamp(red, 0, 255)) << 16) |
           (static_cast<unsigned int>(std::clamp(green, 0, 255)) << 8) |
           static_cast<unsigned int>(std::clamp(blue, 0, 255));
}

int SetDrawBlendMode(int mode, int value) {
    if (Platform::TraceEnabled())
        Platform::Trace("SetDrawBlendMode", Platform::TraceArgs().Int(mode).Int(value).Str());
    // Traced before it is checked, so a refused mode is traced too; a refused call leaves the
    // settings as they were.
    if (mode != DX_BLENDMODE_NOBLEND && mode != DX_BLENDMODE_ALPHA && mode != DX_BLENDMODE_MUL) return -1;
    State& state = GetState();
    state.blendMode = mode;
    state.blendValue = std::clamp(value, 0, 255);
    return 0;
}

int SetDrawBright(int red, int green, int blue) {
    if (Platform::TraceEnabled()) {
        Platform::Trace("SetDrawBright", Platform::TraceArgs().Int(red).Int(green).Int(blue).Str());
    }
    State& state = GetState();
    state.brightRed = std::clamp(red, 0, 255);
    state.brightGreen = std::clamp(green, 0, 255);
    state.brightBlue = std::clamp(blue, 0, 255);
    return 0;
}

int DrawGraph(int x, int y, int handle, int transparent) {
    if (Platform::TraceEnabled()) {
        Platform::Trace("DrawGraph", Platform::TraceArgs().Int(x).Int(y).Int(handle).Int(transparent).Str());
    }
    State& state = GetState();
    // FindImage finishes a decode still pending, so the first draw of a loading picture waits for
    // it; a picture that failed to decode is gone and gives -1 here.
    Image* image = FindImage(handle);
    if (!image) return -1;
    if (!CanDraw(state)) return 0;
    if (image->screen && image->texture.get() == state.target) return -1; // a screen onto itself
    const SDL_BlendMode mode =
        PrepareTexture(state, image->texture.get(), transparent != 0 && image->hasAlpha, 0xFFFFFF);
    // Blending leaves the target of a fully transparent pixel as it was: only the visible region is drawn.
    const SDL_Rect& source = mode == SDL_BLENDMODE_BLEND ? image->visible : image->source;
    // A piece with no visible pixel, drawn blended, leaves the target untouched.
    if (source.w <= 0 || source.h <= 0) return 0;
    const SDL_Rect dst{x + source.x - image->source.x, y + source.y - image->source.y, source.w, source.h};
    SDL_RenderCopy(state.renderer, image->texture.get(), &source, &dst);
    return 0;
}

int DrawRotaGraph(int x, int y, double scale, double angle, int handle, int transparent, int turn) {
    if (Platform::TraceEnabled()) {
        Platform::Trace("DrawRotaGraph", Platform::TraceArgs()
                                             .Int(x)
                                             .Int(y)
                                             .Real(scale)
                                             .Real(angle)
                                             .Int(handle)
                                             .Int(transparent)
                                             .Int(turn)
                                             .Str());
    }
    State& state = GetState();
    Image* image = FindImage(handle);
    if (!image) return -1;
    // Written as !(scale > 0.0) so that a NaN scale is refused as well as zero or a negative one.
    if (!CanDraw(state) || !(scale > 0.0) || !std::isfinite(scale) || !std::isfinite(angle)) return 0;
    if (image->screen && image->texture.get() == state.target) return -1;
    PrepareTexture(state, image->texture.get(), transparent != 0 && image->hasAlpha, 0xFFFFFF);
    // The piece scaled and centred on (x, y): 64 x 32 at 0.5 becomes 32 x 16 with its corner at (x
    // - 16, y - 8).
    const auto width = static_cast<float>(image->source.w * scale);
    const auto height = static_cast<float>(image->source.h * scale);
    const SDL_FRect dst{x - width / 2.0f, y - height / 2.0f, width, height};
    // SDL turns clockwise on screen for a positive angle in degrees, as the game expects of radians.
    SDL_RenderCopyExF(state.renderer, image->texture.get(), &image->source, &dst, angle * 180.0 / M_PI,
                      nullptr, turn ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    return 0;
}

int DrawBox(int x1, int y1, int x2, int y2, unsigned int colour, int fill) {
    if (Platform::TraceEnabled()) {
        Platform::Trace("DrawBox",
                        Platform::TraceArgs().Int(x1).Int(y1).Int(x2).Int(y2).Int(colour).Int(fill).Str());
    }
    State& state = GetState();
    if (!state.renderer) return -1;
    if (!CanDraw(state)) return 0;
    // Corners in either order; the far edge is left out: (10,10,20,30) fills {10,10,10,20},
    // columns 10 to 19.
    SDL_Rect rect{std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1)};
    if (rect.w == 0 || rect.h == 0) return 0;
    PrepareShape(state, colour);
    if (fill) {
        SDL_RenderFillRect(state.renderer, &rect);
    } else {
        SDL_RenderDrawRect(state.renderer, &rect);
    }
    return 0;
}

int DrawCircle(int x, int y, int radius, unsigned int colour, int fill) {
    if (Platform::TraceEnabled()) {
        Platform::Trace("DrawCircle",
                        Platform::TraceArgs().Int(x).Int(y).Int(radius).Int(colour).Int(fill).Str());
    }
    State& state = GetState();
    if (!state.renderer) return -1;
    if (!CanDraw(state) || radius < 0) return 0;
    // A fill is bounded by the clip rows below, while an outline is not; radius 0 draws one pixel.
    if (!fill && radius > (1 << 20)) return 0; // an outline that large lies off any screen
    // One span per row (no two spans overlap, so blending touches each pixel once); only the rows
    // inside the clip rectangle are produced.
    long long r = radius;
    // long long, so that y - r and y + r cannot overflow int for a large radius.
    long long firstRow = std::max<long long>(y - r, state.clip.y);
    long long lastRow = std::min<long long>(y + r, state.clip.y + state.clip.h - 1);
    std::vector<SDL_Rect>& rows = state.scratchRects;
    rows.clear();
    for (long long row = firstRow; row <= lastRow; ++row) {
        long long dy = row - y;
        // The floor of the root of r * r - dy * dy; the two loops correct a double result that is
        // one off for large values. r = 5, dy = 3 gives 4, the span x - 4 to x + 4.
        long long half = static_cast<long long>(std::sqrt(static_cast<double>(r * r - dy * dy)));
        while (half * half > r * r - dy * dy)
            --half;
        while ((half + 1) * (half + 1) <= r * r - dy * dy)
            ++half;
        // Clipped sideways; a row wholly outside the clip rectangle adds no span.
        long long left = std::max<long long>(x - half, state.clip.x);
        long long right = std::min<long long>(x + half, state.clip.x + state.clip.w - 1);
        if (left > right) continue;
        if (fill) {
            rows.push_back(SDL_Rect{static_cast<int>(left), static_cast<int>(row),
                                    static_cast<int>(right - left + 1), 1});
        } else {
            // The outline: the span's ends, widened to meet the neighbouring rows' spans.
            long long nextDy = std::abs(dy) + 1;
            long long inner =
                nextDy > r ? -1
                           : static_cast<long long>(std::sqrt(static_cast<double>(r * r - nextDy * nextDy)));
            long long width = std::max<long long>(1, half - inner);
            // When the two end pieces would meet or overlap, the row is drawn as one span so no
            // pixel is blended twice.
            if (2 * width >= 2 * half + 1) {
                rows.push_back(SDL_Rect{static_cast<int>(left), static_cast<int>(row),
                                        static_cast<int>(right - left + 1), 1});
                continue;
            }
            rows.push_back(
                SDL_Rect{static_cast<int>(x - half), static_cast<int>(row), static_cast<int>(width), 1});
            if (half > 0) {
                rows.push_back(SDL_Rect{static_cast<int>(x + half - width + 1), static_cast<int>(row),
                                        static_cast<int>(width), 1});
            }
        }
    }
    // A circle with no row inside the clip rectangle changes none of the renderer's settings.
    if (rows.empty()) return 0;
    PrepareShape(state, colour);
    // All spans in one call; scratchRects is kept in the state so that its storage is reused from
    // call to call.
    SDL_RenderFillRects(state.renderer, rows.data(), static_cast<int>(rows.size()));
    return 0;
}
