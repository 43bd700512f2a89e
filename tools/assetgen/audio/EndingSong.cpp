/*
 * Assembles the ending ballad as one Song: four eight-bar melody strings laid end to end, over a
 * chord chart of one or two chords per bar. The melody goes to a flute, and a string line a third
 * below joins only in the last verse. Harp arpeggios, a string pad and a walking bass are all
 * generated from the same parsed chords, and a drum track adds a shaker and kick pattern that gets
 * busier after the opening verse. The beat length is derived from kEndingPassSamples, so the 32
 * bars fill the pass exactly.
 */
#include "Instruments.h"
#include "Music.h"
#include "Score.h"

namespace {

// Lengths are in sixteenths, and each bar between bars markers must add up to 16, which Melody
// checks; r is a rest.
constexpr const char* kVerse = "A4:6 C5:2 F5:8 | E5:4 C5:4 A4:8 | Bb4:4 D5:4 F5:4 D5:4 | C5:12 A4:2 Bb4:2 |"
                               "C5:6 A4:2 F4:4 A4:4 | D5:6 F5:2 A5:8 | G5:4 F5:4 D5:4 Bb4:4 | C5:12 r:4";
constexpr const char* kVerseAgain =
    "A4:6 C5:2 F5:8 | E5:4 C5:4 A5:8 | Bb5:6 A5:2 G5:4 F5:4 | E5:8 G5:8 |"
    "F5:6 E5:2 D5:4 A4:4 | Bb4:4 D5:4 F5:4 D5:4 | G5:6 F5:2 E5:4 D5:4 | F5:12 r:4";
constexpr const char* kBridge =
    "D6:8 C6:4 Bb5:4 | C6:8 G5:8 | A5:6 G5:2 E5:4 C5:4 | D5:8 F5:4 A5:4 |"
    "Bb5:6 A5:2 G5:4 F5:4 | G5:6 F5:2 E5:4 C5:4 | E5:4 A5:4 C6:4 A5:4 | G5:8 E5:4 C5:4";
constexpr const char* kVerseLast =
    "A4:6 C5:2 F5:8 | E5:4 C5:4 A4:8 | Bb4:4 D5:4 F5:4 Bb5:4 | G5:6 E5:2 C5:8 |"
    "F5:6 E5:2 D5:4 F5:4 | Bb5:8 A5:4 G5:4 | G5:8 F5:4 D5:4 | E5:8 C5:4 Bb4:4";

// A bar with two chords, as in Gm C7, splits its beats evenly between them.
constexpr const char* kChords = "F | Am | Bb | C | F | Dm | Gm | C |"
                                "F | Am | Bb | C | Dm | Bb | C | F |"
                                "Bb | C | Am | Dm | Bb | C | Am | Gm C7 |"
                                "F | Am | Bb | C | Dm | Bb | Gm | C7";

// Turns a bar index into the beat where that bar starts.
constexpr double Bar(int bar) {
    return bar * kBeatsPerBar;
}

Track Drums() {
    Track t;
    t.gain = 0.5;
    t.reverbSend = 0.25;
    for (int bar = 0; bar < 32; ++bar) {
        const double b = Bar(bar);
        // The first eight bars, the opening verse, get a softer shaker, a single kick per bar and
        // no rim.
        const bool quiet = bar < 8;
        Append(t.hits, DrumLine("oxoxoxoxoxoxoxox", Drum::Shaker, b, quiet ? 0.4 : 0.55));
        Append(t.hits, DrumLine(quiet ? "X..............." : "X.......x.....x.", Drum::Kick, b, 0.7));
        if (!quiet) Append(t.hits, DrumLine("....x.......x...", Drum::Rim, b, 0.6));
    }
    // The crash marks the start of the bridge, and the two low toms at the end of the last bar
    // lead back into the loop.
    Append(t.hits, DrumLine("X...............", Drum::Crash, Bar(16), 0.35));
    Append(t.hits, DrumLine("............x.x.", Drum::TomLow, Bar(31), 0.45));
    return t;
}

} // namespace

Song MakeEndingSong() {
    Song song;
    song.lengthSamples = kEndingPassSamples;
    // The result is fractional, so the pass length, not a rounded tempo, fixes where each beat
    // falls.
    song.samplesPerBeat = static_cast<double>(kEndingPassSamples) / (32 * kBeatsPerBar);
    song.echoBeats = 1.5;
    song.echoFeedback = 0.2;
    song.echoTone = 2500.0;
    song.reverbRoom = 0.85;
    song.reverbDamp = 0.45;

    // These chords, starting at beat 0, drive the harmony, harp, pad and bass alike, so every part
    // follows the same changes.
    const auto chords = Chords(kChords, 0.0);
    std::vector<NoteEvent> tune;
    Append(tune, Melody(kVerse, Bar(0), 0.95));
    Append(tune, Melody(kVerseAgain, Bar(8), 0.95));
    Append(tune, Melody(kBridge, Bar(16), 0.95));
    Append(tune, Melody(kVerseLast, Bar(24), 0.95));

    Track flute;
    flute.patch = Instruments::Flute();
    flute.notes = tune;
    flute.gain = 0.36;
    flute.echoSend = 0.1;
    flute.reverbSend = 0.35;
    song.tracks.push_back(flute);

    // strings answer the tune a third below in the last verse
    Track second;
    second.patch = Instruments::Strings();
    // The harmony is worked out for the whole tune and then filtered, keeping only notes from bar
    // 24 onwards.
    for (const NoteEvent& n : HarmonyBelow(tune, chords, 0.7))
        if (n.beat >= Bar(24)) second.notes.push_back(n);
    second.gain = 0.3;
    second.pan = 0.3;
    second.reverbSend = 0.3;
    song.tracks.push_back(second);

    Track harp;
    harp.patch = Instruments::Harp();
    // Chord tones voiced from MIDI 53 upwards, in half-beat steps across two octaves, going up and
    // back down.
    harp.notes = Arpeggio(chords, 53, 0.5, 2, 0.7);
    harp.gain = 0.28;
    harp.pan = -0.35;
    harp.reverbSend = 0.35;
    song.tracks.push_back(harp);

    Track pad;
    pad.patch = Instruments::Strings();
    pad.notes = Pad(chords, 53, 0.6);
    pad.gain = 0.2;
    pad.pan = 0.2;
    pad.reverbSend = 0.4;
    song.tracks.push_back(pad);

    Track bass;
    bass.patch = Instruments::WarmBass();
    // The walk plays root and fifth, then a note that leads into the next chord's bass; the last
    // chord leads back to the first.
    bass.notes = BassWalk(chords, 36, 0.85);
    bass.gain = 0.38;
    song.tracks.push_back(bass);

    song.tracks.push_back(Drums());
    return song;
}
