// What the window and frame loop tell the other parts of the platform.
#pragma once

namespace Platform {

// The number of ScreenFlip calls since DxLib_Init.
long FlipCount();

} // namespace Platform
