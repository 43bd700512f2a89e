// Percussion synthesised from noise, sine sweeps and a few inharmonic squares.
#pragma once

#include <cstdint>
#include <vector>

enum class Drum { Kick, Snare, Rim, HatClosed, HatOpen, Shaker, Crash, TomHigh, TomLow, Timpani };

std::vector<float> RenderDrum(Drum drum, double velocity, uint32_t seed);
