// The back buffer, off-screen screens and loaded images, addressed by handle.
#include "graphics/Graphics.h"
#include "DxLib.h"
#include "graphics/GraphicsState.h"
#include "graphics/PngCodec.h"
#include "support/Diagnostics.h"
#include "support/Trace.h"
#include "support/TraceArgs.h"
#include "support/WorkerPool.h"
#include "text/Encoding.h"
#include "window/PictureScale.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <ctime>

namespace Platform::Graphics {

// The largest screen MakeScreen creates; far above the game's 640 x 480.
constexpr int kMaxScreenSize = 8192;

State& GetState() {
    static State state;
    return state;
}

BackgroundColour& Background() {
    static BackgroundColour colour;
    return colour;
}

TexturePtr MakeTexture(SDL_Texture* texture) {
    if (!texture) return nullptr;
    return TexturePtr(texture, SDL_DestroyTexture);
}

namespace {

std::optional<Image>* FindSlot(State& state, int handle) {
    if (handle < state.firstHandle) return nullptr;
    const auto index = static_cast<std::size_t>(handle - state.firstHandle);
    return index < state.images.size() ? &state.images[index] : nullptr;
}

void FinishDecode(State& state, const std::shared_ptr<PendingDecode>& pending);

} // namespace

Image* FindImage(int handle) {
    State& state = GetState();
    std::optional<Image>* slot = FindSlot(state, handle);
    if (!slot || !*slot) return nullptr;
    if ((*slot)->pending) FinishDecode(state, (*slot)->pending);
    return *slot ? &**slot : nullptr;
}

void SelectTarget(State& state) {
    if (!state.renderer) return;
    Image* screen = state.drawScreen == DX_SCREEN_BACK ? nullptr : FindImage(state.drawScreen);
    SDL_Texture* target = screen ? screen->texture.get() : state.backBuffer.get();
    if (!screen) state.drawScreen = DX_SCREEN_BACK;
    if (SDL_GetRenderTarget(state.renderer) != target) SDL_SetRenderTarget(state.renderer, target);
    state.target = target;
    SDL_QueryTexture(target, nullptr, nullptr, &state.targetWidth, &state.targetHeight);
    SDL_Rect clip = state.clip;
    if (clip.w <= 0 || clip.h <= 0) clip = SDL_Rect{0, 0, 0, 0};
    SDL_RenderSetClipRect(state.renderer, &clip);
}

namespace {

void ResetClip(State& state) {
    state.clip = SDL_Rect{0, 0, state.targetWidth, state.targetHeight};
}

// A screen target of the given size, cleared to opaque black (or transparent when it has alpha).
TexturePtr CreateScreenTexture(State& state, int width, int height, bool alpha) {
    TexturePtr texture = MakeTexture(
        SDL_CreateTexture(state.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height));
    if (!texture) return nullptr;
    SDL_SetRenderTarget(state.renderer, texture.get());
    SDL_SetRenderDrawBlendMode(state.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(state.renderer, 0, 0, 0, alpha ? 0 : 255);
    SDL_RenderClear(state.renderer);
    return texture;
}

int AddImage(Image image) {
    State& state = GetState();
    if (static_cast<long long>(state.firstHandle) + static_cast<long long>(state.images.size()) >= INT_MAX)
        return -1;
    state.images.push_back(std::move(image));
    return state.firstHandle + static_cast<int>(state.images.size() - 1);
}

// Whether every pixel is fully opaque: such an image is copied rather than blended when drawn with its
// transparency, which gives the same pixels at a fraction of the cost in the software renderer.
bool IsOpaque(const DecodedImage& image) {
    // Sprites show a transparent pixel early; only opaque pictures are read to the end.
    return std::all_of(image.pixels.Data(), image.pixels.Data() + image.PixelCount(),
                       [](std::uint32_t pixel) { return pixel >= 0xFF000000u; });
}

// The smallest region of rect holding every pixel that is not fully transparent.
SDL_Rect VisiblePart(const DecodedImage& image, const SDL_Rect& rect) {
    int left = rect.x + rect.w, right = rect.x - 1, top = rect.y + rect.h, bottom = rect.y - 1;
    for (int y = rect.y; y < rect.y + rect.h; ++y) {
        const std::uint32_t* row = image.pixels.Data() + static_cast<std::size_t>(y) * image.width;
        int first = rect.x;
        while (first < rect.x + rect.w && row[first] < 0x01000000u)
            ++first;
        if (first == rect.x + rect.w) continue;
        int last = rect.x + rect.w - 1;
        while (row[last] < 0x01000000u)
            --last;
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y;
    }
    if (right < left) return SDL_Rect{rect.x, rect.y, 0, 0};
    return SDL_Rect{left, top, right - left + 1, bottom - top + 1};
}

// A decoded picture, measured on the worker for its pieces, so that the game thread only makes the
// texture.
struct DecodeResult {
    DecodedImage image;
    std::string reason;
    bool ok = false;
    bool opaque = false;
    std::vector<SDL_Rect> visible; // each piece's visible region

    void Measure(const std::vector<SDL_Rect>& pieces) {
        opaque = IsOpaque(image);
        for (const SDL_Rect& piece : pieces)
            visible.push_back(opaque ? piece : VisiblePart(image, piece));
    }
};

} // namespace

// The game thread's, like the Job handle in it; the worker has only the job's own copy.
struct PendingDecode {
    std::string path; // as the game gave it, for the report
    Job<DecodeResult> result;
    int firstHandle = 0;
    int count = 0;
};

namespace {

// Reads the file and its header here, so that a missing file or a damaged header fails the load
// itself (false); the decode waits for the pieces (StartDecode).
bool ReadForDecode(const char* path, std::vector<std::uint8_t>& bytes, int* width, int* height) {
    std::string reason;
    if (!ReadFileBytes(PathForFileSystem(path), bytes, reason) ||
        !ReadPngHeader(bytes.data(), bytes.size(), width, height, reason)) {
        ReportFileError(path, reason.c_str());
        return false;
    }
    return true;
}

// Decodes and measures the picture on a worker: start-up loads every picture at once and the first
// frames need few. Damage further on is found by the decode and reported at the first use.
std::shared_ptr<PendingDecode> StartDecode(const char* path, std::vector<std::uint8_t> bytes,
                                           std::vector<SDL_Rect> pieces) {
    auto pending = std::make_shared<PendingDecode>();
    pending->path = path;
    auto decode = [file = std::move(bytes), pieces = std::move(pieces)] {
        DecodeResult result;
        result.ok = DecodePngMemory(file.data(), file.size(), result.image, result.reason);
        if (result.ok) result.Measure(pieces);
        return result;
    };
    pending->result = Job<DecodeResult>::Start(std::move(decode));
    return pending;
}

TexturePtr TextureFromPixels(const DecodedImage& decoded) {
    TexturePtr texture =
        MakeTexture(SDL_CreateTexture(GetState().renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                      decoded.width, decoded.height));
    if (texture && SDL_UpdateTexture(texture.get(), nullptr, decoded.pixels.Data(), decoded.width * 4) != 0)
        texture.reset();
    return texture;
}

void FinishDecode(State& state, const std::shared_ptr<PendingDecode>& pendingRef) {
    const std::shared_ptr<PendingDecode> pending = pendingRef; // the slots' copies go below
    DecodeResult result = pending->result.Take();
    state.madeTextureThisFrame = true;
    TexturePtr texture;
    if (result.ok) {
        texture = TextureFromPixels(result.image);
        if (!texture) result.reason = SDL_GetError();
    }
    if (!texture) ReportFileError(pending->path.c_str(), result.reason.c_str());
    for (int i = 0; i < pending->count; ++i) {
        std::optional<Image>* slot = FindSlot(state, pending->firstHandle + i);
        if (!slot || !*slot || (*slot)->pending != pending) continue;
        if (!texture) {
            slot->reset(); // the handle now behaves as a deleted one
            continue;
        }
        Image& image = **slot;
        image.texture = texture;
        image.hasAlpha = !result.opaque;
        image.visible = result.visible[static_cast<std::size_t>(i)];
        image.pending.reset();
    }
}

// A handle for one piece (or the whole) of an image still decoding.
int AddPendingImage(const std::shared_ptr<PendingDecode>& pending, const SDL_Rect& source) {
    Image image{nullptr, source, false, true, source, pending};
    const int handle = AddImage(std::move(image));
    if (handle > 0) {
        if (pending->count == 0) {
            pending->firstHandle = handle;
            GetState().decodeQueue.push_back(pending);
        }
        ++pending->count;
    }
    return handle;
}
} // namespace

namespace {

// A frame that took more than this much CPU (text to render, a scene to start) gets no texture ahead.
constexpr std::int64_t kLightFrameNs = 2'000'000;

std::int64_t ThreadCpuNs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

} // namespace

bool AwaitsTexture(int handle) {
    std::optional<Image>* slot = FindSlot(GetState(), handle);
    if (!slot || !*slot || !(*slot)->pending) return false;
    const Job<DecodeResult>& result = (*slot)->pending->result;
    return result.Valid() && result.Ready();
}

void FinishReadyDecode() {
    State& state = GetState();
    // Sleeping takes no CPU time: this is the frame's work since the last flip.
    const bool light = ThreadCpuNs() - state.cpuAtLastFlipNs < kLightFrameNs;
    // A frame whose first uses already made textures gets no more.
    bool finished = state.madeTextureThisFrame || !light;
    std::erase_if(state.decodeQueue, [&](const std::weak_ptr<PendingDecode>& entry) {
        std::shared_ptr<PendingDecode> pending = entry.lock();
        if (!pending || !pending->result.Valid()) return true; // released, or made at its first use
        // Not yet decoded (or no worker was to be had: it would decode here): left for later.
        if (finished || !pending->result.Ready()) return false;
        FinishDecode(state, pending);
        finished = true;
        return true;
    });
    state.madeTextureThisFrame = false;
    state.cpuAtLastFlipNs = ThreadCpuNs();
}

bool Start(SDL_Renderer* renderer, int width, int height) {
    State& state = GetState();
    state = State{};
    state.renderer = renderer;
    state.backBuffer = CreateScreenTexture(state, width, height, false);
    if (!state.backBuffer) {
        state = State{};
        return false;
    }
    state.width = width;
    state.height = height;
    state.drawScreen = DX_SCREEN_BACK;
    SelectTarget(state);
    ResetClip(state);
    SelectTarget(state);
    return true;
}

void Stop() {
    State& state = GetState();
    if (state.renderer) SDL_SetRenderTarget(state.renderer, nullptr);
    state = State{};
}

void ReleaseImages() {
    State& state = GetState();
    if (!state.renderer) return;
    bool onScreen = state.drawScreen != DX_SCREEN_BACK;
    SDL_SetRenderTarget(state.renderer, state.backBuffer.get());
    // Old handles stay invalid: the next image gets a handle past them.
    state.firstHandle += static_cast<int>(state.images.size());
    state.images.clear();
    state.drawScreen = DX_SCREEN_BACK;
    state.target = nullptr;
    if (onScreen) {
        state.targetWidth = state.width;
        state.targetHeight = state.height;
        ResetClip(state);
    }
    SelectTarget(state);
}

bool ResizeBackBuffer(int width, int height) {
    State& state = GetState();
    if (!state.renderer) return false;
    TexturePtr buffer = CreateScreenTexture(state, width, height, false);
    if (!buffer) {
        SelectTarget(state);
        return false;
    }
    SDL_SetRenderTarget(state.renderer, nullptr);
    state.backBuffer = std::move(buffer);
    state.width = width;
    state.height = height;
    if (state.drawScreen == DX_SCREEN_BACK) {
        state.targetWidth = width;
        state.targetHeight = height;
        ResetClip(state);
    }
    SelectTarget(state);
    return true;
}

void PrepareWindowPicture() {
    State& state = GetState();
    if (!state.renderer) return;
    SDL_SetRenderTarget(state.renderer, nullptr);
    SDL_SetRenderDrawBlendMode(state.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(state.renderer, 0, 0, 0, 255);
    SDL_RenderClear(state.renderer);
    SDL_SetTextureBlendMode(state.backBuffer.get(), SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(state.backBuffer.get(), 255, 255, 255);
    // Placed by hand rather than by a logical size, so that the factor can be a whole number; the
    // window's size is read every frame, so the picture follows it after a switch.
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(state.renderer, &outputWidth, &outputHeight);
    const PictureRect place = PlacePicture(outputWidth, outputHeight, state.width, state.height);
    const SDL_Rect target{place.x, place.y, place.width, place.height};
    SDL_RenderCopy(state.renderer, state.backBuffer.get(), nullptr, &target);
}

void ShowWindowPicture() {
    State& state = GetState();
    if (!state.renderer) return;
    SDL_RenderPresent(state.renderer);
    SelectTarget(state);
}

bool ReadBackBuffer(std::vector<std::uint32_t>& pixels, int* width, int* height) {
    State& state = GetState();
    if (!state.renderer) return false;
    pixels.resize(static_cast<std::size_t>(state.width) * state.height);
    SDL_SetRenderTarget(state.renderer, state.backBuffer.get());
    int result = SDL_RenderReadPixels(state.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                      state.width * 4);
    SelectTarget(state);
    *width = state.width;
    *height = state.height;
    return result == 0;
}

bool ReadBackPixel(int x, int y, std::uint32_t* pixel) {
    State& state = GetState();
    if (!state.renderer || x < 0 || y < 0 || x >= state.width || y >= state.height) return false;
    SDL_Rect rect{x, y, 1, 1};
    SDL_SetRenderTarget(state.renderer, state.backBuffer.get());
    int result = SDL_RenderReadPixels(state.renderer, &rect, SDL_PIXELFORMAT_ARGB8888, pixel, 4);
    SelectTarget(state);
    return result == 0;
}

SDL_Renderer* Renderer() {
    return GetState().renderer;
}

} // namespace Platform::Graphics

using namespace Platform::Graphics;

int SetDrawScreen(int screen) {
    if (Platform::TraceEnabled()) Platform::Trace("SetDrawScreen", Platform::TraceArgs().Int(screen).Str());
    State& state = GetState();
    if (!state.renderer) return -1;
    if (screen != DX_SCREEN_BACK) {
        Image* image = FindImage(screen);
        if (!image || !image->screen) return -1;
    }
    state.drawScreen = screen;
    SelectTarget(state);
    ResetClip(state);
    SelectTarget(state);
    return 0;
}

int MakeScreen(int width, int height, int useAlphaChannel) {
    State& state = GetState();
    int handle = -1;
    if (state.renderer && width > 0 && height > 0 && width <= kMaxScreenSize && height <= kMaxScreenSize) {
        TexturePtr texture = CreateScreenTexture(state, width, height, useAlphaChannel != 0);
        SelectTarget(state);
        if (texture) {
            const SDL_Rect whole{0, 0, width, height};
            handle = AddImage(Image{texture, whole, true, useAlphaChannel != 0, whole, nullptr});
        }
    }
    if (Platform::TraceEnabled()) {
        Platform::Trace(
            "MakeScreen",
            Platform::TraceArgs().Int(width).Int(height).Int(useAlphaChannel).Word("->").Int(handle).Str());
    }
    return handle;
}

int LoadGraph(const char* path) {
    State& state = GetState();
    int handle = -1;
    int width = 0, height = 0;
    if (state.renderer && path) {
        std::vector<std::uint8_t> bytes;
        if (ReadForDecode(path, bytes, &width, &height)) {
            const SDL_Rect whole{0, 0, width, height};
            handle = AddPendingImage(StartDecode(path, std::move(bytes), {whole}), whole);
        }
    }
    if (Platform::TraceEnabled()) {
        Platform::Trace("LoadGraph", Platform::TraceArgs().Text(path).Word("->").Int(handle).Str());
    }
    return handle;
}

int LoadDivGraph(const char* path, int count, int xCount, int yCount, int width, int height, int* handles) {
    State& state = GetState();
    bool ok = false;
    bool shapeValid = path && handles && count > 0 && xCount > 0 && yCount > 0 && width > 0 && height > 0 &&
                      static_cast<long long>(xCount) * yCount >= count;
    int imageWidth = 0, imageHeight = 0;
    if (state.renderer && shapeValid) {
        std::vector<std::uint8_t> bytes;
        if (ReadForDecode(path, bytes, &imageWidth, &imageHeight)) {
            if (static_cast<long long>(xCount) * width > imageWidth ||
                static_cast<long long>(yCount) * height > imageHeight) {
                Platform::ReportFileError(path, "image is smaller than the requested grid of pieces");
            } else {
                std::vector<SDL_Rect> pieces;
                for (int i = 0; i < count; ++i)
                    pieces.push_back(SDL_Rect{(i % xCount) * width, (i / xCount) * height, width, height});
                const auto pending = StartDecode(path, std::move(bytes), pieces);
                for (int i = 0; i < count; ++i)
                    handles[i] = AddPendingImage(pending, pieces[static_cast<std::size_t>(i)]);
                ok = true;
            }
        }
    }
    if (!ok && handles && count > 0) std::fill(handles, handles + count, -1);
    if (Platform::TraceEnabled()) {
        Platform::TraceArgs args;
        args.Text(path).Int(count).Int(xCount).Int(yCount).Int(width).Int(height).Word("->");
        if (ok) {
            for (int i = 0; i < count; ++i)
                args.Int(handles[i]);
        } else {
            args.Int(-1);
        }
        Platform::Trace("LoadDivGraph", args.Str());
    }
    return ok ? 0 : -1;
}

int DeleteGraph(int handle, int) {
    State& state = GetState();
    std::optional<Image>* slot = FindSlot(state, handle);
    if (!slot || !*slot) return -1;
    bool wasTarget = (*slot)->screen && state.drawScreen == handle;
    slot->reset();
    if (wasTarget) {
        state.drawScreen = DX_SCREEN_BACK;
        state.targetWidth = state.width;
        state.targetHeight = state.height;
        ResetClip(state);
        SelectTarget(state);
    }
    return 0;
}

int InitGraph(int) {
    if (!GetState().renderer) return -1;
    ReleaseImages();
    return 0;
}

int SetBackgroundColor(int red, int green, int blue) {
    BackgroundColour& colour = Background();
    colour.red = static_cast<Uint8>(std::clamp(red, 0, 255));
    colour.green = static_cast<Uint8>(std::clamp(green, 0, 255));
    colour.blue = static_cast<Uint8>(std::clamp(blue, 0, 255));
    return 0;
}

int ClearDrawScreen(const void*) {
    State& state = GetState();
    if (!state.renderer) return -1;
    const BackgroundColour& colour = Background();
    SDL_RenderSetClipRect(state.renderer, nullptr);
    SDL_SetRenderDrawBlendMode(state.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(state.renderer, colour.red, colour.green, colour.blue, 255);
    int result = SDL_RenderClear(state.renderer);
    SelectTarget(state);
    return result == 0 ? 0 : -1;
}

int SetDrawArea(int x1, int y1, int x2, int y2) {
    if (Platform::TraceEnabled()) {
        Platform::Trace("SetDrawArea", Platform::TraceArgs().Int(x1).Int(y1).Int(x2).Int(y2).Str());
    }
    State& state = GetState();
    if (!state.renderer) return -1;
    int left = std::clamp(x1, 0, state.targetWidth);
    int top = std::clamp(y1, 0, state.targetHeight);
    int right = std::clamp(x2, 0, state.targetWidth);
    int bottom = std::clamp(y2, 0, state.targetHeight);
    state.clip = SDL_Rect{left, top, std::max(0, right - left), std::max(0, bottom - top)};
    SelectTarget(state);
    return 0;
}
