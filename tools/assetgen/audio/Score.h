// Writing music down: melodies and chord charts as text, and the accompaniment patterns built on them.
#pragma once

#include "Song.h"

#include <string_view>
#include <vector>

// Every bar of a melody or drum line is 16 sixteenths of 4/4.
constexpr int kStepsPerBar = 16;
constexpr double kBeatsPerBar = 4.0;

struct Chord {
    double beat = 0.0;
    double lengthBeats = 4.0;
    int root = 0; // pitch class, C = 0
    int bass = 0; // pitch class of the bass note (differs from root for slash chords)
    std::vector<int> intervals;
};

// Notes as "C5:4 D#5:2 Bb4:2 r:4 -:4 | ...": name and octave (C4 = middle C), then the length in
// sixteenths; "r" rests, "-" holds the previous note longer; "|" closes a bar, which must hold 16.
// gate is the sounding part of each note. Throws std::runtime_error on a malformed line.
std::vector<NoteEvent> Melody(std::string_view text, double startBeat, double gate = 0.9,
                              double velocity = 0.9);

// Chords as "C | Am F | G7 | C/E": each bar's chords share it equally.
std::vector<Chord> Chords(std::string_view text, double startBeat);

// A drum line: one character per step ('X' accent, 'x' normal, 'o' soft, '.' nothing), steps spread
// evenly over each bar; "|" separates bars.
std::vector<DrumHit> DrumLine(std::string_view text, Drum drum, double startBeat, double velocity = 1.0);

// Lowest note of pitch class pc at or above low.
int PitchAtOrAbove(int pc, int low);
// The chord's notes in close position, the lowest at or above low.
std::vector<int> Voicing(const Chord& chord, int low);

// Bass: root on the first beat, fifth on the third (march).
std::vector<NoteEvent> BassOomPah(const std::vector<Chord>& chords, int low, double velocity);
// Bass: repeated eighths of the root, with the octave on off-beats (pop).
std::vector<NoteEvent> BassPulse(const std::vector<Chord>& chords, int low, double velocity);
// Bass: root, fifth and a step leading to the next chord (ballad).
std::vector<NoteEvent> BassWalk(const std::vector<Chord>& chords, int low, double velocity);
// Chord stabs at the given beat offsets inside each chord.
std::vector<NoteEvent> Stabs(const std::vector<Chord>& chords, int low, const std::vector<double>& offsets,
                             double lengthBeats, double velocity);
// Broken chords going up and down, one note per step.
std::vector<NoteEvent> Arpeggio(const std::vector<Chord>& chords, int low, double stepBeats, int span,
                                double velocity);
// Held chords.
std::vector<NoteEvent> Pad(const std::vector<Chord>& chords, int low, double velocity);
// A second voice a third or so under each melody note, on the chord's tones.
std::vector<NoteEvent> HarmonyBelow(const std::vector<NoteEvent>& melody, const std::vector<Chord>& chords,
                                    double velocity);

// Shifts every event by semitones (notes) and appends to a list.
void Append(std::vector<NoteEvent>& to, const std::vector<NoteEvent>& from, double transpose = 0.0);
void Append(std::vector<DrumHit>& to, const std::vector<DrumHit>& from);
