// The yardstick for the game's start-up: a minimal program straight on SDL2 that starts what the
// game's first frame needs (video with the software renderer, an audio device playing silence,
// SDL_ttf with the font the game resolves through fontconfig) and presents one frame with a line
// of text. Like the game, it reports "first frame <ms> ms after launch" on standard error when
// EXB_LAUNCH_NS holds the launch time, and obeys EXB_HEADLESS=1 (SDL's dummy video driver).
#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/resource.h>
#include <string>

namespace {

// fontconfig's first Japanese font for the family, as the game's platform asks for it.
std::string JapaneseFont(const char* family) {
    std::string path;
    if (!FcInit()) return path;
    std::string pattern = std::string(family) + ":lang=ja";
    FcPattern* query = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!query) return path;
    FcConfigSubstitute(nullptr, query, FcMatchPattern);
    FcDefaultSubstitute(query);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, query, &result)) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
            path = reinterpret_cast<const char*>(file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(query);
    return path;
}

void ReportFirstFrame() {
    const char* launch = std::getenv("EXB_LAUNCH_NS");
    if (!launch || !*launch) return;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const long long elapsed =
        static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec - std::strtoll(launch, nullptr, 10);
    timespec cpu{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    const double cpuMs = static_cast<double>(cpu.tv_sec) * 1e3 + static_cast<double>(cpu.tv_nsec) / 1e6;
    // And its page faults: the cost of first touches, which varies most between machines.
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    std::fprintf(stderr,
                 "first frame %.1f ms after launch, %.1f ms of main thread CPU, %ld minor page faults\n",
                 static_cast<double>(elapsed) / 1e6, cpuMs, usage.ru_minflt);
}

void Silence(void*, Uint8* stream, int length) {
    std::memset(stream, 0, static_cast<size_t>(length));
}

int Fail(const char* what) {
    std::fprintf(stderr, "bare_sdl_start: %s: %s\n", what, SDL_GetError());
    return 1;
}

} // namespace

int main() {
    const char* headless = std::getenv("EXB_HEADLESS");
    if (headless && *headless && std::strcmp(headless, "0") != 0) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    }
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS) != 0) return Fail("SDL_Init");
    SDL_Window* window =
        SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480, 0);
    if (!window) return Fail("window");
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) return Fail("renderer");

    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = Silence;
    SDL_AudioDeviceID audio = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (audio == 0) return Fail("audio");
    SDL_PauseAudioDevice(audio, 0);

    if (TTF_Init() != 0) return Fail("TTF_Init");
    const std::string fontPath = JapaneseFont("Arial");
    TTF_Font* font = TTF_OpenFont(fontPath.c_str(), 18);
    if (!font) return Fail(fontPath.c_str());
    SDL_Surface* text = TTF_RenderUTF8_Solid(font, "EXBrisel", SDL_Color{255, 255, 255, 255});
    if (!text) return Fail("text");
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, text);
    if (!texture) return Fail("texture");
    SDL_Rect where{40, 40, text->w, text->h};
    SDL_FreeSurface(text);

    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, &where);
    SDL_RenderPresent(renderer);
    ReportFirstFrame();

    SDL_DestroyTexture(texture);
    TTF_CloseFont(font);
    TTF_Quit();
    SDL_CloseAudioDevice(audio);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    FcFini();
    return 0;
}
