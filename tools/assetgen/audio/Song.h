// A piece as tracks of timed notes and drum hits, and its rendering to a stereo buffer.
#pragma once

#include "Drums.h"
#include "StereoBuffer.h"
#include "Voice.h"

#include <cstdint>
#include <vector>

struct NoteEvent {
    double beat = 0.0;
    double lengthBeats = 1.0;
    double midi = 60.0;
    double velocity = 1.0;
};

struct DrumHit {
    double beat = 0.0;
    Drum drum = Drum::Kick;
    double velocity = 1.0;
};

struct Track {
    Patch patch;
    std::vector<NoteEvent> notes;
    std::vector<DrumHit> hits;
    double gain = 1.0;
    double pan = 0.0; // -1 left .. 1 right
    double echoSend = 0.0;
    double reverbSend = 0.0;
};

struct Song {
    double samplesPerBeat = 22050.0;
    int64_t lengthSamples = 0; // one pass through the piece
    std::vector<Track> tracks;
    double echoBeats = 0.75;
    double echoFeedback = 0.35;
    double echoTone = 3500.0;
    double reverbRoom = 0.6;
    double reverbDamp = 0.35;
    double tailSeconds = 0.0; // room after the last beat when the piece does not loop
};

// looped: the result is exactly lengthSamples long and every tail (notes, echo, reverb) that runs past
// the end continues at the start, so the buffer repeats without a seam. Otherwise tails extend the
// buffer by tailSeconds.
StereoBuffer RenderSong(const Song& song, bool looped);
