// The one default font and text drawing over SDL_ttf.
#include "text/Text.h"
#include "DxLib.h"
#include "files/Files.h"
#include "graphics/Graphics.h"
#include "graphics/GraphicsState.h"
#include "support/Diagnostics.h"
#include "support/Trace.h"
#include "support/TraceArgs.h"
#include "support/WorkerPool.h"
#include "text/Encoding.h"
#include "text/FontResolver.h"
#include "text/TextCache.h"

#include <SDL_ttf.h>
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

namespace Platform::Text {
namespace {

constexpr int kDefaultFontSize = 16;
constexpr int kDefaultThickness = 6;
constexpr std::size_t kCachedTexts = 256;
constexpr int kEdgeSize = 1;

struct Settings {
    std::string family; // UTF-8
    int size = kDefaultFontSize;
    int thickness = kDefaultThickness;
    int type = DX_FONTTYPE_NORMAL;
    std::map<std::string, std::string> mappedFiles;
};

using FontBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

// The font file for a family and the file's bytes. SDL_ttf reading a file glyph by glyph makes a seek
// and a read for each new glyph, which costs more than rendering it; from memory it costs nothing.
struct FontChoice {
    std::string family;
    std::map<std::string, std::string> mappedFiles;
    std::string file;
    FontBytes bytes; // null: read from the file as glyphs are needed
};

FontChoice ChooseFont(const std::string& family, const std::map<std::string, std::string>& mappedFiles) {
    FontChoice choice{family, mappedFiles, ResolveFontFile(family, mappedFiles), nullptr};
    auto bytes = std::make_shared<std::vector<std::uint8_t>>();
    std::string reason;
    if (!choice.file.empty() && ReadWholeFile(choice.file, kMaxFontFileBytes, "a font file", *bytes, reason))
        choice.bytes = std::move(bytes);
    return choice;
}

// The game thread's only: a lookup on a worker gets copies of the family and the mapped files, and
// hands its FontChoice back through its Job.
struct TextState {
    Settings settings;
    bool started = false;
    bool fontsReady = false; // fonts opened for the current settings (or failed to)
    std::string resolvedFamily;
    std::string fontFile;
    FontBytes fontBytes;      // fontFile's bytes, which open fonts read from
    Job<FontChoice> prepared; // the choice for the latest family, made on a worker
    // Earlier lookups that a worker had begun when a later one replaced them: Stop waits for them.
    std::vector<Job<FontChoice>> superseded;
    TTF_Font* glyphFont = nullptr;
    TextCache cache{kCachedTexts};
    std::string utf8; // scratch
    std::array<char, 4096> formatted{};
};

TextState& GetText() {
    static TextState state;
    return state;
}

void CloseFonts(TextState& state) {
    state.cache.Clear();
    if (state.glyphFont) TTF_CloseFont(state.glyphFont);
    state.glyphFont = nullptr;
    state.fontsReady = false;
}

void SettingsChanged() {
    CloseFonts(GetText());
}

// Looks the family's font up and reads it on a worker, so that the first text drawn finds it ready. The
// Job handles live on the game thread only; the worker shares nothing with them but the result.
void PrepareFont(TextState& state) {
    Job<FontChoice> previous = state.prepared;
    if (!state.prepared.Drop() && previous.Valid()) state.superseded.push_back(std::move(previous));
    std::erase_if(state.superseded, [](const Job<FontChoice>& job) { return job.Ready(); });
    state.prepared =
        Job<FontChoice>::Start([family = state.settings.family, mapped = state.settings.mappedFiles] {
            return ChooseFont(family, mapped);
        });
}

// Every lookup started so far has ended, or will never run.
void EndLookups(TextState& state) {
    state.prepared.DropOrWait();
    for (Job<FontChoice>& job : state.superseded)
        job.DropOrWait();
    state.superseded.clear();
    EndFontLookup();
}

void UseChoice(TextState& state, const FontChoice& choice) {
    state.fontFile = choice.file;
    state.fontBytes = choice.bytes;
    state.resolvedFamily = choice.family;
}

TTF_Font* OpenFont(const TextState& state, int size) {
    if (!state.fontBytes) return TTF_OpenFont(state.fontFile.c_str(), size);
    SDL_RWops* source =
        SDL_RWFromConstMem(state.fontBytes->data(), static_cast<int>(state.fontBytes->size()));
    return source ? TTF_OpenFontRW(source, 1, size) : nullptr;
}

bool EnsureFonts(TextState& state) {
    if (state.fontsReady) return state.glyphFont != nullptr;
    state.fontsReady = true;
    if (state.prepared.Valid()) {
        const FontChoice choice = state.prepared.Take();
        if (choice.family == state.settings.family && choice.mappedFiles == state.settings.mappedFiles)
            UseChoice(state, choice);
    }
    if (state.fontFile.empty() || state.resolvedFamily != state.settings.family)
        UseChoice(state, ChooseFont(state.settings.family, state.settings.mappedFiles));
    if (state.fontFile.empty()) {
        std::fprintf(stderr, "exbplatform: no font found for \"%s\"\n", state.settings.family.c_str());
        return false;
    }
    int size = state.settings.size > 0 ? state.settings.size : kDefaultFontSize;
    state.glyphFont = OpenFont(state, size);
    if (!state.glyphFont) {
        ReportFileError(state.fontFile.c_str(), TTF_GetError());
        return false;
    }
    return true;
}

// The glyphs grown by the edge width every way: pixel text's outline, made from the glyphs' own bitmap
// (stroking each glyph's outline again cost several times the glyphs themselves).
SDL_Surface* EdgeOf(const SDL_Surface* glyphs) {
    constexpr int kReach = 2 * kEdgeSize + 1;
    SDL_Surface* edge = SDL_CreateRGBSurfaceWithFormat(0, glyphs->w + 2 * kEdgeSize,
                                                       glyphs->h + 2 * kEdgeSize, 8, SDL_PIXELFORMAT_INDEX8);
    if (!edge) return nullptr;
    SDL_SetPaletteColors(edge->format->palette, glyphs->format->palette->colors, 0,
                         std::min(glyphs->format->palette->ncolors, 2));
    SDL_SetColorKey(edge, SDL_TRUE, 0);
    SDL_FillRect(edge, nullptr, 0);
    const auto* in = static_cast<const Uint8*>(glyphs->pixels);
    auto* out = static_cast<Uint8*>(edge->pixels);
    for (int y = 0; y < glyphs->h; ++y) {
        const Uint8* row = in + static_cast<std::ptrdiff_t>(y) * glyphs->pitch;
        for (int x = 0; x < glyphs->w; ++x) {
            if (!row[x]) continue;
            for (int dy = 0; dy < kReach; ++dy)
                std::memset(out + static_cast<std::ptrdiff_t>(y + dy) * edge->pitch + x, 1, kReach);
        }
    }
    return edge;
}

std::shared_ptr<SDL_Texture> MakeWhite(SDL_Surface* surface, int* width, int* height) {
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(Graphics::Renderer(), surface);
    *width = surface->w;
    *height = surface->h;
    SDL_FreeSurface(surface);
    return Graphics::MakeTexture(texture);
}

const RenderedText* Rendered(TextState& state, std::string_view text) {
    if (const RenderedText* hit = state.cache.Find(text)) return hit;
    state.utf8.assign(GameTextToUtf8(std::string(text).c_str()));
    // Glyphs in palette index 1 on a keyed index 0, unsmoothed.
    SDL_Surface* glyphs =
        TTF_RenderUTF8_Solid(state.glyphFont, state.utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!glyphs) return nullptr;
    RenderedText rendered;
    if (state.settings.type == DX_FONTTYPE_EDGE && SDL_LockSurface(glyphs) == 0) {
        SDL_Surface* edge = EdgeOf(glyphs);
        SDL_UnlockSurface(glyphs);
        rendered.edge = MakeWhite(edge, &rendered.edgeWidth, &rendered.edgeHeight);
    }
    rendered.glyphs = MakeWhite(glyphs, &rendered.width, &rendered.height);
    if (!rendered.glyphs) return nullptr;
    return state.cache.Insert(text, std::move(rendered));
}

int DrawText(int x, int y, const char* text, unsigned int colour, unsigned int edgeColour) {
    TextState& state = GetText();
    if (!state.started || !text || !Graphics::Renderer()) return -1;
    if (text[0] == '\0') return 0;
    if (!EnsureFonts(state)) return -1;
    const RenderedText* rendered = Rendered(state, text);
    if (!rendered) return -1;
    // The outline sits at (x, y); the glyphs lie inside it, one edge width in.
    int inset = 0;
    if (rendered->edge) {
        Graphics::DrawTinted(rendered->edge.get(), SDL_Rect{0, 0, rendered->edgeWidth, rendered->edgeHeight},
                             SDL_Rect{x, y, rendered->edgeWidth, rendered->edgeHeight}, edgeColour);
        inset = kEdgeSize;
    }
    Graphics::DrawTinted(rendered->glyphs.get(), SDL_Rect{0, 0, rendered->width, rendered->height},
                         SDL_Rect{x + inset, y + inset, rendered->width, rendered->height}, colour);
    return 0;
}

} // namespace

bool Start() {
    TextState& state = GetText();
    if (state.started) return true;
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "exbplatform: cannot start the font renderer: %s\n", TTF_GetError());
        return false;
    }
    state.started = true;
    PrepareFontLookup();
    return true;
}

void Stop() {
    TextState& state = GetText();
    // No lookup outlives the platform: the next start may load fontconfig afresh.
    EndLookups(state);
    CloseFonts(state);
    if (state.started) TTF_Quit();
    state.started = false;
}

void ResetSettings() {
    TextState& state = GetText();
    CloseFonts(state);
    EndLookups(state);
    state.settings = Settings{};
    state.fontFile.clear();
    state.fontBytes.reset();
    state.resolvedFamily.clear();
}

} // namespace Platform::Text

using Platform::Text::GetText;

int ChangeFont(const char* name, int) {
    if (!name) return -1;
    GetText().settings.family = Platform::GameTextToUtf8(name);
    Platform::Text::SettingsChanged();
    Platform::Text::PrepareFont(GetText());
    return 0;
}

int ChangeFontType(int fontType) {
    GetText().settings.type = fontType;
    Platform::Text::SettingsChanged();
    return 0;
}

int SetFontSize(int size) {
    GetText().settings.size = size;
    Platform::Text::SettingsChanged();
    return 0;
}

int SetFontThickness(int thickness) {
    // Kept for completeness; glyphs are drawn at the font file's own weight.
    GetText().settings.thickness = thickness;
    return 0;
}

int DrawString(int x, int y, const char* text, unsigned int colour, unsigned int edgeColour) {
    if (Platform::TraceEnabled()) {
        Platform::Trace("DrawString",
                        Platform::TraceArgs().Int(x).Int(y).Text(text).Int(colour).Int(edgeColour).Str());
    }
    return Platform::Text::DrawText(x, y, text, colour, edgeColour);
}

int DrawFormatString(int x, int y, unsigned int colour, const char* format, ...) {
    if (!format) return -1;
    auto& state = GetText();
    va_list args;
    va_start(args, format);
    std::vsnprintf(state.formatted.data(), state.formatted.size(), format, args);
    va_end(args);
    if (Platform::TraceEnabled()) {
        Platform::Trace("DrawFormatString",
                        Platform::TraceArgs().Int(x).Int(y).Int(colour).Text(state.formatted.data()).Str());
    }
    return Platform::Text::DrawText(x, y, state.formatted.data(), colour, 0);
}

int GetDrawStringWidth(const char* text, int length) {
    auto& state = GetText();
    if (!text || length < 0 || !state.started || !Platform::Text::EnsureFonts(state)) return -1;
    std::size_t bytes = strnlen(text, static_cast<std::size_t>(length));
    std::string utf8 = Platform::GameTextToUtf8(std::string(text, bytes).c_str());
    int width = 0;
    if (TTF_SizeUTF8(state.glyphFont, utf8.c_str(), &width, nullptr) != 0) return -1;
    return width;
}

int EXT_MapFontFileToName(const char* path, const char* name, int, int, double, double) {
    if (!path || !name) return -1;
    std::string file = Platform::PathForFileSystem(path);
    std::FILE* probe = std::fopen(file.c_str(), "rb");
    if (!probe) return -1; // e.g. a path of another system: the name then resolves as any family would
    std::fclose(probe);
    GetText().settings.mappedFiles[Platform::GameTextToUtf8(name)] = file;
    Platform::Text::SettingsChanged();
    GetText().resolvedFamily.clear();
    GetText().fontFile.clear();
    Platform::Text::PrepareFont(GetText());
    return 0;
}
