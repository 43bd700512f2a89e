#include "window/FullScreen.h"

#if EXB_HAVE_X11
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace Platform {

#if EXB_HAVE_X11
namespace {

// A window manager of today announces itself on the root window; without one nobody acts on the
// full-screen request.
bool HasWindowManager(Display* display) {
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                    &format, &count, &remaining, &data);
    bool present = status == Success && type == XA_WINDOW && count == 1;
    if (data) XFree(data);
    return present;
}

bool GetX11Window(SDL_Window* window, SDL_SysWMinfo& info) {
    SDL_VERSION(&info.version);
    return window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
}

} // namespace

void DisplayCover::Cover(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!GetX11Window(window, info)) return;
    Display* display = info.info.x11.display;
    if (HasWindowManager(display)) return;
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &bounds) != 0) return;
    // The full-screen request has left the window alone; with no window manager its parent is the
    // root window, so this is its place on the screen.
    XWindowAttributes place;
    if (!covered_ && XGetWindowAttributes(display, info.info.x11.window, &place)) {
        x_ = place.x;
        y_ = place.y;
        covered_ = true;
    }
    XMoveResizeWindow(display, info.info.x11.window, bounds.x, bounds.y, static_cast<unsigned>(bounds.w),
                      static_cast<unsigned>(bounds.h));
    XRaiseWindow(display, info.info.x11.window);
    XSync(display, False);
}

void DisplayCover::Uncover(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!covered_ || !GetX11Window(window, info)) return;
    covered_ = false;
    // SDL puts back the place it last knew, which the move to cover the display may have replaced.
    XMoveWindow(info.info.x11.display, info.info.x11.window, x_, y_);
    // Done by the server when the switch returns, as the resize before it.
    XSync(info.info.x11.display, False);
}

#else

void DisplayCover::Cover(SDL_Window*) {}
void DisplayCover::Uncover(SDL_Window*) {}

#endif

} // namespace Platform
