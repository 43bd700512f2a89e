// The sound half of the platform, started and stopped by DxLib_Init and DxLib_End.
#pragma once

#include <cstdint>

class Mixer;

namespace SoundSystem {

// Opens the audio device (SDL's dummy driver when headless or when no device opens). Never fails hard.
bool Initialize(bool headless);
// Stops the device and releases every sound.
void Shutdown();

// The one mixer behind the sound operations; it exists before Initialize and after Shutdown.
Mixer& GetMixer();

// For tests and tools: no device and no streaming thread; the caller pulls the mixed output itself.
void InitializeForPull(int outputRate);
// Decodes what the streamed sounds need, then mixes `frames` stereo frames into out.
void Pull(int16_t* out, int frames);

} // namespace SoundSystem
