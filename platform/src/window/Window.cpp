// Start-up and shut-down, the window, the frame flip and its pacing, and message processing.
#include "window/Window.h"
#include "DxLib.h"
#include "files/Files.h"
#include "graphics/Graphics.h"
#include "graphics/GraphicsState.h"
#include "graphics/PngCodec.h"
#include "input/Input.h"
#include "sound/SoundSystem.h"
#include "support/Automation.h"
#include "support/Random.h"
#include "support/Trace.h"
#include "support/TraceArgs.h"
#include "text/Encoding.h"
#include "text/FontResolver.h"
#include "text/Text.h"
#include "window/FramePacer.h"
#include "window/FrameTimes.h"
#include "window/FullScreen.h"
#include "window/PacingChoice.h"

#include <SDL.h>
#include <cstdio>

namespace Platform {
namespace {

// Rate of the timer pace handed to FramePacer: deadlines fall 1e9 / 60 ns apart, about 16.67 ms.
constexpr int kFramesPerSecond = 60;
// Largest side SetGraphMode accepts; larger requests return -1 before the back buffer is touched.
constexpr int kMaxWindowSize = 8192;

// One process-wide instance reached through GetWindow; Reset replaces it whole with a default one.
struct WindowState {
    // Chosen before or after start-up; kept across DxLib_End.
    bool windowed = true;
    // Back-buffer size, and the window size when windowed; 640 by 480 unless SetGraphMode set
    // another.
    int width = 640;
    int height = 480;
    std::string title;
    // Set by PostQuitMessage; ProcessMessage returns -1 from then on. DxLib_Init does not clear
    // it, only Reset does.
    bool quitRequested = false;

    // While started.
    bool initialized = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    // Set on SDL_QUIT or a window close event; DxLib_Init clears it.
    bool closed = false;
    // Read only by ProcessMessage, and only for flavours that pause while inactive.
    bool focused = true;
    DisplayCover cover;
    // Completed ScreenFlip calls since DxLib_Init; screenshots, the frame limit, sound and input
    // all key on it.
    long flips = 0;
    // Slept on only while the pace is Timer; restarted by every SettlePace and by a fall from the
    // vertical blank, so its deadlines count from that moment.
    FramePacer pacer{kFramesPerSecond};
    PacingChoice pacing;
    // Kept across flips for ReadBackBuffer to fill when automation asks for screenshots.
    std::vector<std::uint32_t> screenshotPixels;
};

WindowState& GetWindow() {
    static WindowState state;
    return state;
}

// Builds the situation without vsyncGranted. refreshHz stays 0 when headless, without a window, or
// when SDL cannot report the mode, and 0 rules out the vertical blank.
PacingSituation CurrentSituation(SDL_Window* window) {
    PacingSituation situation;
    situation.pacedFlip = CurrentFlavour().pacedFlip;
    situation.unpaced = Automation().unpaced;
    situation.headless = IsHeadless();
    SDL_DisplayMode mode{};
    int display = window ? SDL_GetWindowDisplayIndex(window) : -1;
    if (!situation.headless && display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0)
        situation.refreshHz = mode.refresh_rate;
    return situation;
}

bool HasVerticalSync(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    // A failing SDL_GetRendererInfo also counts as no vertical sync.
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

// Settles the pace for the renderer as it is now (vertical sync asked for at creation, or switched
// here). Standard error tells at start-up and on every change; unpaced runs stay quiet.
void SettlePace(WindowState& state, PacingSituation situation, bool starting) {
    // Read after any SDL_RenderSetVSync in RedecidePace, so the choice rests on the renderer's own
    // report and not on the request.
    situation.vsyncGranted = HasVerticalSync(state.renderer);
    bool changed = state.pacing.Settle(situation, starting);
    // Vertical sync the timer does not use (forced by SDL_RENDER_VSYNC, say) would slow a display
    // of another rate below 60 frames a second.
    if (state.pacing.Pace() != FramePace::VerticalBlank && situation.vsyncGranted)
        SDL_RenderSetVSync(state.renderer, 0);
    // The timer's frame count restarts from now, so the first deadline after a change is one
    // period ahead.
    state.pacer.Start(MonotonicNs());
    // changed is always true at start-up, so the first settle prints unless the run is unpaced.
    if (changed && !situation.unpaced) std::fprintf(stderr, "%s\n", state.pacing.Describe().c_str());
}

// After F4 or a move to another display, the refresh rate may differ.
void RedecidePace(WindowState& state) {
    PacingSituation situation = CurrentSituation(state.window);
    // For example, a move from a 60 Hz display to a 144 Hz one makes want false. Vertical sync is
    // switched off before SettlePace reads it back, and the timer is chosen.
    bool want = WantsVerticalSync(situation);
    if (want != HasVerticalSync(state.renderer)) SDL_RenderSetVSync(state.renderer, want ? 1 : 0);
    SettlePace(state, situation, false);
}

// The vertical blank's floor under the next present, taken once the frame is drawn so that only
// the present itself comes between the sleep and the blank; the sleep is no part of the frame's work.
void KeepPresentFloor(WindowState& state) {
    // This is 0 outside the vertical blank pace or before the first present, so no sleep happens
    // then.
    std::int64_t earliest = state.pacing.PresentFloorNs();
    if (earliest > MonotonicNs()) {
        // The sleep is kept out of the frame's recorded work.
        FrameTimes::PauseWork();
        SleepUntilNs(earliest);
        FrameTimes::ResumeWork();
    }
    // Taken after the sleep, so the next floor counts from when this present actually starts.
    state.pacing.PresentBegins(MonotonicNs());
}

// Presents that return at once despite granted vertical sync: the timer takes over.
void WatchVerticalSync(WindowState& state) {
    // Presented returns true only at the moment of the fall to the timer, so the rest runs once
    // per fall.
    if (!state.pacing.Presented(MonotonicNs())) return;
    SDL_RenderSetVSync(state.renderer, 0);
    // Deadlines count from the fall, one period ahead, not from the last settle.
    state.pacer.Start(MonotonicNs());
    std::fprintf(stderr, "%s\n", state.pacing.Describe().c_str());
}

void HandleEvent(WindowState& state, const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        state.closed = true;
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) state.closed = true;
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) state.focused = false;
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) state.focused = true;
        // A new display may have another refresh rate, so both vertical sync and the pace are
        // decided again.
        if (event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) RedecidePace(state);
        break;
    default:
        // Every event type other than quit and window events goes to Input.
        Input::HandleEvent(event);
    }
}

// An accelerated renderer is tried first, then software with the same vertical sync request.
// Headless runs go straight to software, in line with the render-driver hint DxLib_Init sets for
// them.
SDL_Renderer* CreateRenderer(SDL_Window* window, bool headless, bool vsync) {
    Uint32 sync = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    if (!headless) {
        if (SDL_Renderer* renderer = SDL_CreateRenderer(
                window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | sync)) {
            return renderer;
        }
    }
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE | sync);
}

// Runs before the present and before flips is incremented, so automation frame numbers count from
// 0 for the first flip. Two entries for one frame each write their own file.
void TakeScreenshots(WindowState& state) {
    for (const auto& [frame, path] : Automation().screenshots) {
        if (frame != state.flips) continue;
        int width = 0, height = 0;
        if (!Graphics::ReadBackBuffer(state.screenshotPixels, &width, &height) ||
            !WritePngFile(path, state.screenshotPixels.data(), width, height)) {
            // A failed capture is reported and the other entries still run.
            std::fprintf(stderr, "exbplatform: %s: cannot write the screenshot\n", path.c_str());
        }
    }
}

void ApplyWindowMode(WindowState& state) {
    // The window leaves or enters full screen first; Uncover and Cover expect the switch to have
    // happened already.
    SDL_SetWindowFullscreen(state.window, state.windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (state.windowed) {
        // The window gets its windowed size before Uncover moves it back to its old place.
        SDL_SetWindowSize(state.window, state.width, state.height);
        state.cover.Uncover(state.window);
    } else {
        state.cover.Cover(state.window);
    }
}

} // namespace

long FlipCount() {
    return GetWindow().flips;
}

} // namespace Platform

using Platform::GetWindow;
using Platform::WindowState;

int DxLib_Init() {
    WindowState& state = GetWindow();
    // A second call while started returns 0 without doing anything.
    if (state.initialized) return 0;
    // fontconfig's configuration takes longer to load than the rest of start-up: begun first.
    Platform::PrepareFontLookup();
    // The environment is reloaded before IsHeadless, so a headless setting changed since the last
    // run takes effect.
    Platform::ReloadAutomationEnvironment();
    bool headless = Platform::IsHeadless();
    if (headless) {
        // The override priority lets headless runs use the dummy video driver and software
        // rendering whatever the environment hints say.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
        SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_OVERRIDE);
    } else {
        // Cleared so a headless run earlier in the same process leaves no dummy driver behind.
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    }
    // "0" selects nearest-pixel scaling, so the scaled picture keeps hard pixel edges.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    Uint32 systems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | (headless ? 0 : SDL_INIT_GAMECONTROLLER);
    if (SDL_Init(systems) != 0) {
        std::fprintf(stderr, "exbplatform: cannot start SDL: %s\n", SDL_GetError());
        return -1;
    }
    // When full screen was chosen before start-up, the window is created in desktop full screen
    // directly.
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (state.windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    state.window = SDL_CreateWindow(state.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    state.width, state.height, flags);
    // The refresh rate needs the window's display, so it is read after the window exists and
    // before the renderer is made with or without vertical sync.
    Platform::PacingSituation pacing = Platform::CurrentSituation(state.window);
    state.renderer =
        state.window ? Platform::CreateRenderer(state.window, headless, Platform::WantsVerticalSync(pacing))
                     : nullptr;
    // On failure everything created so far is destroyed and SDL is shut down, so a later
    // DxLib_Init starts from nothing.
    if (!state.renderer || !Platform::Graphics::Start(state.renderer, state.width, state.height)) {
        std::fprintf(stderr, "exbplatform: cannot create the window: %s\n", SDL_GetError());
        if (state.renderer) SDL_DestroyRenderer(state.renderer);
        if (state.window) SDL_DestroyWindow(state.window);
        state.renderer = nullptr;
        state.window = nullptr;
        SDL_Quit();
        return -1;
    }
    Platform::Text::Start();
    Platform::Input::Start(!headless);
    Platform::SoundSystem::Initialize(headless, Platform::Automation().audioCapture);
    state.closed = false;
    state.focused = true;
    // A fresh cover, so a position saved in an earlier run is never restored.
    state.cover = Platform::DisplayCover{};
    state.flips = 0;
    state.initialized = true;
    const std::string& script = Platform::Automation().inputScript;
    // The script loads after Input::Start, which it depends on.
    if (!script.empty()) Platform::Input::LoadScript(script);
    Platform::FrameTimes::Start(Platform::Automation().frameTimesFile);
    // Settled last, after the renderer and FrameTimes exist; it prints the pace line and starts
    // the timer.
    Platform::SettlePace(state, pacing, true);
    return 0;
}

int DxLib_End() {
    WindowState& state = GetWindow();
    // Returns -1 when not started.
    if (!state.initialized) return -1;
    // Subsystems stop before the renderer and window they may use are destroyed.
    Platform::SoundSystem::Shutdown();
    Platform::Files::CloseAll();
    Platform::Input::Stop();
    Platform::Text::Stop();
    Platform::Graphics::Stop();
    SDL_DestroyRenderer(state.renderer);
    SDL_DestroyWindow(state.window);
    state.renderer = nullptr;
    state.window = nullptr;
    SDL_Quit();
    state.initialized = false;
    Platform::FlushTrace();
    // The frame-times file is written after SDL has quit, so writing it does not delay the window
    // closing.
    Platform::FrameTimes::Finish();
    return 0;
}

int ProcessMessage() {
    WindowState& state = GetWindow();
    if (!state.initialized) return -1;
    // Only the first call opens the first frame; everything before it counts as start-up.
    Platform::FrameTimes::BeginFirstFrame();
    SDL_Event event;
    while (SDL_PollEvent(&event))
        Platform::HandleEvent(state, event);
    // Brisel stands still in the background: wait here until the window is active again.
    if (Platform::CurrentFlavour().pauseWhileInactive && !Platform::IsHeadless() && !state.focused) {
        Platform::FrameTimes::PauseWork();
        // SDL_WaitEvent blocks, so the game uses no time while in the background. The wait ends on
        // focus, close, quit, or a failing SDL_WaitEvent.
        while (!state.focused && !state.closed && !state.quitRequested && SDL_WaitEvent(&event)) {
            Platform::HandleEvent(state, event);
        }
        // The time spent in the background stays out of the frame's work.
        Platform::FrameTimes::ResumeWork();
    }
    if (state.closed || state.quitRequested) return -1;
    long limit = Platform::Automation().frameLimit;
    // For example, a frameLimit of 100 lets ProcessMessage return 0 until 100 flips are done, then
    // -1.
    if (limit > 0 && state.flips >= limit) return -1;
    return 0;
}

int ScreenFlip() {
    WindowState& state = GetWindow();
    if (!state.initialized) return -1;
    // Screenshots read the back buffer before this frame's present.
    Platform::TakeScreenshots(state);
    // Headless runs neither present nor watch vertical sync.
    if (!Platform::IsHeadless()) {
        Platform::Graphics::PrepareWindowPicture();
        // The floor sleep comes right before the present and the watch right after it, so the
        // watch times the present itself.
        Platform::KeepPresentFloor(state);
        Platform::Graphics::ShowWindowPicture();
        Platform::WatchVerticalSync(state);
    }
    Platform::Graphics::FinishReadyDecode();
    // The report happens once, on the first flip since DxLib_Init.
    if (state.flips == 0) Platform::ReportFirstFrame();
    ++state.flips;
    // Sound and input see the new count, 1 after the first flip.
    Platform::SoundSystem::OnFlip(state.flips);
    Platform::Input::OnFlip(state.flips);
    // The frame's work ends before the timer sleep, so the sleep is not counted.
    Platform::FrameTimes::EndFrame();
    // Only the timer sleeps here; under the vertical blank the present has already waited, and
    // None does not wait.
    if (state.pacing.Pace() == Platform::FramePace::Timer) {
        std::int64_t due = state.pacer.NextDeadline(Platform::MonotonicNs());
        Platform::SleepUntilNs(due);
    }
    // Opens the next frame's work after the sleep.
    Platform::FrameTimes::ResumeWork();
    return 0;
}

int WaitTimer(int milliseconds) {
    // Unpaced runs skip the delay; a paced wait is kept out of the frame's work.
    if (milliseconds <= 0 || Platform::Automation().unpaced) return 0;
    Platform::FrameTimes::PauseWork();
    SDL_Delay(static_cast<Uint32>(milliseconds));
    Platform::FrameTimes::ResumeWork();
    return 0;
}

int SetMainWindowText(const char* text) {
    if (Platform::TraceEnabled())
        Platform::Trace("SetMainWindowText", Platform::TraceArgs().Text(text).Str());
    if (!text) return -1;
    WindowState& state = GetWindow();
    // Stored converted, so a title set before start-up names the window when it is created.
    state.title = Platform::GameTextToUtf8(text);
    if (state.window) SDL_SetWindowTitle(state.window, state.title.c_str());
    return 0;
}

int ChangeWindowMode(int windowFlag) {
    if (Platform::TraceEnabled())
        Platform::Trace("ChangeWindowMode", Platform::TraceArgs().Int(windowFlag).Str());
    WindowState& state = GetWindow();
    state.windowed = windowFlag != 0;
    // Before start-up only the choice is stored; DxLib_Init applies it.
    if (!state.initialized) return 0;
    // As on the original platform, a mode change loses every image and screen; the game reloads them.
    Platform::Graphics::ReleaseImages();
    Platform::ApplyWindowMode(state);
    // The switch may place the window on another display, so the pace is decided again.
    Platform::RedecidePace(state);
    return 0;
}

// The last two arguments are ignored; only the size is used.
int SetGraphMode(int width, int height, int, int) {
    if (width <= 0 || height <= 0 || width > Platform::kMaxWindowSize || height > Platform::kMaxWindowSize)
        return -1;
    WindowState& state = GetWindow();
    if (state.initialized) {
        // The same size again keeps the back buffer and its picture as they are.
        if (width == state.width && height == state.height) return 0;
        // The back buffer is resized first; if that fails, the stored size and the window stay as
        // they were.
        if (!Platform::Graphics::ResizeBackBuffer(width, height)) return -1;
        state.width = width;
        state.height = height;
        // In full screen only the stored size changes, and ApplyWindowMode gives it to the window
        // on the switch back.
        if (state.windowed) SDL_SetWindowSize(state.window, width, height);
        return 0;
    }
    state.width = width;
    state.height = height;
    return 0;
}

void PostQuitMessage(int) {
    GetWindow().quitRequested = true;
}

namespace PlatformAutomation {

long GetFlipCount() {
    return GetWindow().flips;
}

bool IsInitialized() {
    return GetWindow().initialized;
}

bool IsQuitRequested() {
    return GetWindow().quitRequested;
}

bool IsFullScreen() {
    return !GetWindow().windowed;
}

std::string GetWindowTitle() {
    return GetWindow().title;
}

void GetWindowSize(int* width, int* height) {
    WindowState& state = GetWindow();
    int w = state.width, h = state.height;
    // When windowed and started, this is the window's real size; otherwise it is the back-buffer
    // size.
    if (state.window && state.windowed) SDL_GetWindowSize(state.window, &w, &h);
    if (width) *width = w;
    if (height) *height = h;
}

unsigned int ReadPixel(int x, int y) {
    std::uint32_t pixel = 0;
    if (!Platform::Graphics::ReadBackPixel(x, y, &pixel)) return 0;
    // Only the low 24 bits are kept, so a failed read and a black pixel both give 0.
    return pixel & 0xFFFFFF;
}

bool SaveScreenshot(const std::string& path) {
    // Uses its own buffer, so the one kept for automated screenshots is left as it is.
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    return Platform::Graphics::ReadBackBuffer(pixels, &width, &height) &&
           Platform::WritePngFile(path, pixels.data(), width, height);
}

void Reset() {
    // DxLib_End runs before the state is replaced, because it needs the renderer and window still
    // held there.
    if (GetWindow().initialized) DxLib_End();
    GetWindow() = WindowState{};
    Platform::ResetTrace();
    Platform::ResetAutomationOverrides();
    Platform::ResetRandom();
    Platform::Text::ResetSettings();
    Platform::Files::ResetSettings();
    Platform::SoundSystem::ResetSettings();
    Platform::Graphics::Background() = Platform::Graphics::BackgroundColour{};
    ClearInjectedInput();
}

} // namespace PlatformAutomation
