/*
 * Builds two short jingles, a game-over lament and a victory fanfare, each as a two-bar Song of
 * eight beats. Each combines parsed melodies, chord-derived parts and drum patterns on several
 * tracks. Each one is rendered by RenderSong and its peak scaled with Normalize before it is
 * returned.
 */
#include "Instruments.h"
#include "Score.h"
#include "SoundEffects.h"

namespace SoundEffects {

StereoBuffer GameOver() {
    // two slow bars in C minor sinking to the low tonic
    Song song;
    // 44100 * 60 / 20045 gives 132.0 beats per minute.
    song.samplesPerBeat = 20045.0; // 132 bpm
    song.lengthSamples = static_cast<int64_t>(song.samplesPerBeat * 8);
    song.tailSeconds = 0.9;
    song.reverbRoom = 0.7;
    // Two chords per bar, so each chord lasts half a bar.
    const auto chords = Chords("Cm Ab | G7 Cm", 0.0);

    Track tune;
    tune.patch = Instruments::Flute();
    // As with every melody string, each bar's lengths add up to 16 sixteenths.
    tune.notes = Melody("Eb5:2 D5:2 C5:2 G4:2 Ab4:4 G4:4 | F4:3 Eb4:1 D4:4 C4:8", 0.0, 0.95);
    tune.gain = 0.6;
    tune.reverbSend = 0.3;
    song.tracks.push_back(tune);

    Track strings;
    strings.patch = Instruments::Strings();
    // The stock string attack of 0.35 s is shortened so the chords speak within the brief jingle.
    strings.patch.amp.attack = 0.08;
    strings.notes = Pad(chords, 55, 0.6);
    strings.gain = 0.3;
    strings.reverbSend = 0.3;
    song.tracks.push_back(strings);

    Track bass;
    bass.patch = Instruments::WarmBass();
    // Pad sounds whole triads voiced up from MIDI 36, not single roots.
    bass.notes = Pad(Chords("C Ab | G C", 0.0), 36, 0.8);
    bass.gain = 0.6;
    song.tracks.push_back(bass);

    Track drums;
    // Timpani on the first beat and on beat 6, in the second bar.
    drums.hits = {{0.0, Drum::Timpani, 0.6}, {6.0, Drum::Timpani, 0.9}};
    drums.gain = 0.6;
    drums.reverbSend = 0.2;
    song.tracks.push_back(drums);

    StereoBuffer b = RenderSong(song, false);
    b.Normalize(0.7f);
    return b;
}

StereoBuffer Fanfare() {
    // a brass call rising to a held C major chord over a snare roll
    Song song;
    // 44100 * 60 / 18900 gives 140 beats per minute.
    song.samplesPerBeat = 18900.0; // 140 bpm
    song.lengthSamples = static_cast<int64_t>(song.samplesPerBeat * 8);
    song.tailSeconds = 0.8;
    song.reverbRoom = 0.6;
    Track lead;
    lead.patch = Instruments::Brass();
    lead.patch.cutoff = 1400.0;
    lead.notes = Melody("G4:2 C5:2 E5:2 G5:4 E5:2 G5:4 | C6:12 r:4", 0.0, 0.85);
    lead.gain = 0.7;
    lead.reverbSend = 0.25;
    song.tracks.push_back(lead);

    Track glock;
    glock.patch = Instruments::Glockenspiel();
    // The glockenspiel doubles the lead an octave higher, the 12 being a transposition in
    // semitones.
    Append(glock.notes, lead.notes, 12.0);
    glock.gain = 0.2;
    glock.reverbSend = 0.3;
    song.tracks.push_back(glock);

    Track brass;
    brass.patch = Instruments::Brass();
    // One C chord lasting a bar, hit at beats 0, 1.5 and 2.5, voiced from MIDI 55 as G, C and E.
    brass.notes = Stabs(Chords("C", 0.0), 55, {0.0, 1.5, 2.5}, 0.35, 0.8);
    // the final chord, held through the second bar
    Append(brass.notes, Pad(Chords("C", 4.0), 55, 0.9));
    brass.gain = 0.35;
    brass.pan = -0.2;
    brass.reverbSend = 0.25;
    song.tracks.push_back(brass);

    Track bass;
    bass.patch = Instruments::TubaBass();
    // Fields are beat, length in beats, MIDI note and velocity: low C, then G, then a long C from
    // beat 4.
    bass.notes = {{0.0, 0.8, 36.0, 0.9}, {2.0, 0.8, 43.0, 0.8}, {4.0, 3.0, 36.0, 1.0}};
    bass.gain = 0.6;
    song.tracks.push_back(bass);

    Track drums;
    // Sixteen steps per bar: alternating strokes that thicken and grow louder into a roll, then
    // one accented hit on the second bar's downbeat.
    drums.hits = DrumLine("xoxoxoxoxxxxXXXX | X...............", Drum::Snare, 0.0, 0.7);
    Append(drums.hits, DrumLine("X.......X....... | X...............", Drum::Kick, 0.0));
    Append(drums.hits, DrumLine("................ | X...............", Drum::Crash, 0.0, 0.8));
    drums.gain = 0.45;
    drums.reverbSend = 0.2;
    song.tracks.push_back(drums);

    StereoBuffer b = RenderSong(song, false);
    b.Normalize(0.75f);
    return b;
}

} // namespace SoundEffects
