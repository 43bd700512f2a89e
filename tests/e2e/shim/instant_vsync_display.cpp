// Preloaded (LD_PRELOAD) into a game run on SDL's dummy video driver: the display says it runs at
// 60 Hz and the renderer grants vertical sync whenever asked, yet every present returns at once, as
// under a driver or compositor that ignores vertical sync. Where EXB_TEST_PRESENT_TIMES names a
// file, it gets the time (CLOCK_MONOTONIC, ns) at which each present began, a line each.
#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>

namespace {

bool vsyncAsked = false;

template <typename Function> Function Next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

std::FILE* OpenPresentTimes() {
    const char* path = std::getenv("EXB_TEST_PRESENT_TIMES");
    return path ? std::fopen(path, "w") : nullptr;
}

} // namespace

extern "C" {

void SDL_RenderPresent(SDL_Renderer* renderer) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    static const auto next = Next<void (*)(SDL_Renderer*)>("SDL_RenderPresent");
    // Written out when the game exits.
    static std::FILE* const times = OpenPresentTimes();
    if (times)
        std::fprintf(times, "%lld\n", static_cast<long long>(now.tv_sec) * 1'000'000'000 + now.tv_nsec);
    next(renderer);
}

SDL_Renderer* SDL_CreateRenderer(SDL_Window* window, int index, Uint32 flags) {
    static const auto next = Next<SDL_Renderer* (*)(SDL_Window*, int, Uint32)>("SDL_CreateRenderer");
    // SDL's software renderer would wait by itself when asked; the asking is only remembered.
    SDL_Renderer* renderer = next(window, index, flags & ~SDL_RENDERER_PRESENTVSYNC);
    if (renderer) vsyncAsked = (flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    return renderer;
}

int SDL_RenderSetVSync(SDL_Renderer*, int vsync) {
    vsyncAsked = vsync != 0;
    return 0;
}

int SDL_GetRendererInfo(SDL_Renderer* renderer, SDL_RendererInfo* info) {
    static const auto next = Next<int (*)(SDL_Renderer*, SDL_RendererInfo*)>("SDL_GetRendererInfo");
    const int result = next(renderer, info);
    if (result == 0) {
        info->flags &= ~SDL_RENDERER_PRESENTVSYNC;
        if (vsyncAsked) info->flags |= SDL_RENDERER_PRESENTVSYNC;
    }
    return result;
}

int SDL_GetCurrentDisplayMode(int displayIndex, SDL_DisplayMode* mode) {
    static const auto next = Next<int (*)(int, SDL_DisplayMode*)>("SDL_GetCurrentDisplayMode");
    const int result = next(displayIndex, mode);
    if (result == 0) mode->refresh_rate = 60;
    return result;
}

} // extern "C"
