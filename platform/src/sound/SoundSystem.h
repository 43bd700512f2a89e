// The sound half of the platform, started and stopped by DxLib_Init and DxLib_End.
#pragma once

namespace SoundSystem {

// Opens the audio device (SDL's dummy driver when headless or when no device opens). Never fails hard.
bool Initialize(bool headless);
// Stops the device and releases every sound.
void Shutdown();

} // namespace SoundSystem
