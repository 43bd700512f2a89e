// Full screen that really covers the display.
#pragma once

#include <SDL.h>

namespace Platform {

// Called after the window was switched to desktop full screen. SDL takes the window to be the
// desktop's size at once and draws for that size, but it is the window manager that resizes it.
// With none running (a bare X server) the window would keep its old size and show only a corner of
// the picture, so it is moved and sized to cover the display here.
void CoverDisplay(SDL_Window* window);

} // namespace Platform
