// Full screen that really covers the display, and the way back.
#pragma once

#include <SDL.h>

namespace Platform {

// SDL takes a window switched to desktop full screen to be the desktop's size at once and draws for
// that size, but it is the window manager that resizes it. With none running (a bare X server) the
// window would keep its old size and show only a corner of the picture, so it is moved and sized to
// cover the display here, and put back where it was when full screen ends.
class DisplayCover {
public:
    // Called after the window was switched to desktop full screen.
    void Cover(SDL_Window* window);
    // Called after the window was switched back and given its windowed size.
    void Uncover(SDL_Window* window);

private:
    bool covered_ = false; // Cover moved the window and Uncover has not put it back yet
    int x_ = 0;            // where the window was before Cover moved it
    int y_ = 0;
};

} // namespace Platform
