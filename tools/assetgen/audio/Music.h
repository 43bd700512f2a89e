// The three pieces of music. Each Song is one pass that loops seamlessly onto itself; the files repeat
// it so that the game's loop-start sample falls exactly on the start of a pass.
#pragma once

#include "Song.h"

// Title: 16 bars in G major at 132 bpm, played from its start again and again.
Song MakeTitleSong();

// Stage: 32-bar march in C major. A beat is 17824 samples (148.4 bpm), so 64 bars are exactly
// 4562944 samples, the stage loop start.
Song MakeStageSong();
constexpr int64_t kStageSamplesPerBeat = 17824;

// Ending: 32-bar ballad in F major filling exactly 3770550 samples (85.5 s, 89.8 bpm), the ending loop
// start.
Song MakeEndingSong();
constexpr int64_t kEndingPassSamples = 3770550;
