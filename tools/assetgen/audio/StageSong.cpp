/*
 * Builds the looping stage piece: a 32-bar tune pieced together from shared phrase strings placed
 * at bar offsets, over a 32-bar chord chart. The melody pieces are appended to one list. InBars
 * cuts bar ranges from that list, so the harmony and glockenspiel play only the later passes.
 * Every pitched accompaniment track comes from the same chords, and a separate drum track follows
 * the same four 8-bar phrases.
 */
#include "Instruments.h"
#include "Music.h"
#include "Score.h"

namespace {

// A and A'' share their first half, A' and A'' their cadence.
constexpr const char* kThemeOpening = "G4:3 G4:1 C5:4 C5:3 D5:1 E5:4 | E5:3 D5:1 C5:4 E5:4 G5:4 |"
                                      "A5:6 G5:2 F5:4 A5:4 | G5:8 E5:4 C5:4";
constexpr const char* kThemeQuestion = "F5:3 F5:1 F5:4 A5:3 F5:1 D5:4 | E5:3 E5:1 E5:4 G5:3 E5:1 C5:4 |"
                                       "D5:4 E5:2 F5:2 E5:4 D5:4 | B4:4 G4:2 A4:2 B4:4 D5:4";
constexpr const char* kThemeAnswer =
    "A5:3 A5:1 A5:4 C6:4 A5:4 | G5:3 G5:1 G5:4 E5:4 C5:4 | D5:4 G5:4 F5:4 D5:4";
constexpr const char* kBridge = "E5:6 D5:2 C5:4 E5:4 | A5:8 E5:8 | F5:6 E5:2 D5:4 F5:4 | E5:8 G#4:4 B4:4 |"
                                "C5:3 C5:1 F5:4 A5:3 G5:1 F5:4 | E5:3 E5:1 G5:4 C6:8 |"
                                "A5:4 F#5:4 D5:4 F#5:4 | G5:4 F5:4 D5:4 B4:4";

constexpr const char* kChords = "C | C | F | C | Dm | C | G | G7 |"
                                "C | C | F | C | F | C | G7 | C |"
                                "Am | Am | Dm | E7 | F | C | D7 | G7 |"
                                "C | C | F | C | F | C | G7 | C G7";

// Converts a bar index to a beat, e.g. Bar(8) = 32.
constexpr double Bar(int bar) {
    return bar * kBeatsPerBar;
}

std::vector<NoteEvent> Tune() {
    std::vector<NoteEvent> m;
    Append(m, Melody(kThemeOpening, Bar(0), 0.8));
    Append(m, Melody(kThemeQuestion, Bar(4), 0.8));
    Append(m, Melody(kThemeOpening, Bar(8), 0.8));
    Append(m, Melody(kThemeAnswer, Bar(12), 0.8));
    // kThemeAnswer fills only three bars (12 to 14), so this line completes bar 15. The pieces
    // must not overlap: the bridge takes bars 16 to 23, and the final answer plus bar 31 closes
    // bar 32.
    Append(m, Melody("C5:4 G4:4 C5:4 r:4", Bar(15), 0.8));
    Append(m, Melody(kBridge, Bar(16), 0.8));
    Append(m, Melody(kThemeOpening, Bar(24), 0.8));
    Append(m, Melody(kThemeAnswer, Bar(28), 0.8));
    Append(m, Melody("C5:6 r:2 G4:4 B4:4", Bar(31), 0.8));
    return m;
}

// Keeps the notes whose start beat lies in bars [from, to). A note starting earlier and held into
// the range is dropped. A note starting inside is kept whole, even if it runs past `to`.
std::vector<NoteEvent> InBars(const std::vector<NoteEvent>& notes, int from, int to) {
    std::vector<NoteEvent> out;
    for (const NoteEvent& n : notes)
        if (n.beat >= Bar(from) && n.beat < Bar(to)) out.push_back(n);
    return out;
}

// Four 8-bar phrases. Phrase 2 (bars 16 to 23) is the bridge, with an extra kick on step 6,
// off-beat closed hats and an open hat on step 10. Bar 7 of every phrase swaps the hats for a
// snare fill.
Track Drums() {
    Track t;
    t.gain = 0.55;
    t.reverbSend = 0.12;
    for (int phrase = 0; phrase < 4; ++phrase) {
        const double at = Bar(phrase * 8);
        const bool bridge = phrase == 2;
        for (int bar = 0; bar < 8; ++bar) {
            const double b = at + Bar(bar);
            const bool fill = bar == 7;
            Append(t.hits, DrumLine(bridge ? "X.....x.X......." : "X.......X.......", Drum::Kick, b));
            Append(t.hits, DrumLine(fill ? "....X...XoxoXxXX" : "....X...o...X.o.", Drum::Snare, b, 0.8));
            if (!fill)
                Append(t.hits,
                       DrumLine(bridge ? "..x...x...x...x." : "x.x.x.x.x.x.x.x.", Drum::HatClosed, b, 0.6));
            if (bridge && !fill) Append(t.hits, DrumLine("..........x.....", Drum::HatOpen, b, 0.4));
        }
        // There is a crash on the first step of every phrase, bar 0 included, so each pass of the
        // loop also opens with one.
        Append(t.hits, DrumLine("X...............", Drum::Crash, at, 0.7));
        // Low toms fall on steps 12, 14 and 15 of each phrase's last bar, together with the snare
        // fill.
        Append(t.hits, DrumLine("............x.xx", Drum::TomLow, at + Bar(7), 0.7));
    }
    return t;
}

} // namespace

Song MakeStageSong() {
    Song song;
    song.samplesPerBeat = static_cast<double>(kStageSamplesPerBeat);
    // 4 beats × 32 bars. This has to stay equal to the length of kChords and Tune, or the loop
    // seam falls mid-bar.
    song.lengthSamples = kStageSamplesPerBeat * 4 * 32;
    song.echoBeats = 0.75;
    song.echoFeedback = 0.25;
    song.reverbRoom = 0.5;

    // 31 bars with one chord each, and a final bar where C and G7 get two beats each.
    const auto chords = Chords(kChords, 0.0);
    const auto tune = Tune();

    Track lead;
    lead.patch = Instruments::PulseLead();
    lead.notes = tune;
    lead.gain = 0.27;
    lead.echoSend = 0.12;
    lead.reverbSend = 0.15;
    song.tracks.push_back(lead);

    // the last pass gets a second voice under the tune
    Track harmony;
    harmony.patch = Instruments::Brass();
    // The second voice covers only bars 24 to 31, the last pass of the tune.
    harmony.notes = HarmonyBelow(InBars(tune, 24, 32), chords, 0.8);
    harmony.gain = 0.4;
    harmony.pan = -0.3;
    harmony.reverbSend = 0.2;
    song.tracks.push_back(harmony);

    Track glock;
    glock.patch = Instruments::Glockenspiel();
    // Doubles the tune 12 semitones up in bars 8 to 15 and 24 to 31.
    Append(glock.notes, InBars(tune, 8, 16), 12.0);
    Append(glock.notes, InBars(tune, 24, 32), 12.0);
    glock.gain = 0.2;
    glock.pan = 0.35;
    glock.reverbSend = 0.3;
    song.tracks.push_back(glock);

    Track brass;
    brass.patch = Instruments::Brass();
    // Stabs fall on beats 1 and 3 inside each chord, each 0.35 beats long, voiced from MIDI 55 up.
    brass.notes = Stabs(chords, 55, {1.0, 3.0}, 0.35, 0.75);
    brass.gain = 0.36;
    brass.pan = 0.25;
    brass.reverbSend = 0.2;
    song.tracks.push_back(brass);

    Track bass;
    bass.patch = Instruments::TubaBass();
    bass.notes = BassOomPah(chords, 41, 0.9);
    bass.gain = 0.65;
    song.tracks.push_back(bass);

    song.tracks.push_back(Drums());
    return song;
}
