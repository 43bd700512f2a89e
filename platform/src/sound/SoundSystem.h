// The sound half of the platform, started and stopped by DxLib_Init and DxLib_End.
#pragma once

#include <cstdint>
#include <string>

namespace Platform {

class Mixer;

} // namespace Platform

namespace Platform::SoundSystem {

// Opens the audio device (SDL's dummy driver when headless or when no device opens). Never fails hard.
// With a capture path the output goes into that WAV file instead: no device and no streaming thread;
// each ScreenFlip pulls exactly its 1/60 s of samples (OnFlip), so a run with the same input and seed
// captures the same samples, and a sound started after f flips starts at sample f * rate / 60. A file
// that cannot be created is reported and the device is used.
bool Initialize(bool headless, const std::string& capturePath = {});
// Called by ScreenFlip once `flips` has counted it.
void OnFlip(long flips);
// Stops the device and releases every sound.
void Shutdown();

// The one mixer behind the sound operations; it exists before Initialize and after Shutdown.
Mixer& GetMixer();

// SetCreateSoundDataType's choice for the loads that follow: streamed from the file, or decoded into
// memory. Kept across Shutdown; ResetSettings brings it back.
void SetStreamedLoads(bool streamed);
bool StreamedLoads();

// Back to how a run starts (PlatformAutomation::Reset): no device, no sounds, the default output
// rate, loads decoded into memory.
void ResetSettings();

// For tests and tools: no device and no streaming thread; the caller pulls the mixed output itself.
void InitializeForPull(int outputRate);
// Decodes what the streamed sounds need, then mixes `frames` stereo frames into out.
void Pull(int16_t* out, int frames);

} // namespace Platform::SoundSystem
