/*
 * Builds the looping title piece: one 16-bar melody string over a 16-bar chord chart, at 20000
 * samples per beat. The tune feeds the lead and, from bar 8 on, a glockenspiel copy an octave
 * higher. Arpeggio, pad and bass are all derived from the same chords. The drum track repeats one
 * bar with fills at the end of each 8-bar half.
 */
#include "Instruments.h"
#include "Music.h"
#include "Score.h"

namespace {

constexpr const char* kTune =
    "D5:4 G5:4 B5:6 A5:2 | A5:8 F#5:4 D5:4 | E5:4 G5:4 B5:4 E6:4 | D6:6 C6:2 B5:4 G5:4 |"
    "B5:4 A5:2 G5:2 D5:4 G5:4 | F#5:4 E5:2 F#5:2 A5:8 | E5:4 G5:4 C6:4 B5:4 | A5:12 r:4 |"
    "D5:4 G5:4 B5:6 A5:2 | A5:6 B5:2 A5:4 F#5:4 | G5:4 B5:4 E6:6 D6:2 | C6:8 G5:4 E5:4 |"
    "A5:4 C6:4 E6:4 C6:4 | D6:4 C6:2 B5:2 A5:8 | G5:4 B5:4 C6:4 E6:4 | D6:8 F#5:4 A5:4";

constexpr const char* kChords = "G | D | Em | C | G | D | C | D |"
                                "G | D | Em | C | Am | D | G C | D7";

constexpr double Bar(int bar) {
    return bar * kBeatsPerBar;
}

Track Drums() {
    Track t;
    t.gain = 0.5;
    t.reverbSend = 0.1;
    for (int bar = 0; bar < 16; ++bar) {
        const double b = Bar(bar);
        // This is true for bars 7 and 15, the last bar of each half.
        const bool fill = bar % 8 == 7;
        Append(t.hits, DrumLine("X.....x.X.....x.", Drum::Kick, b));
        Append(t.hits, DrumLine(fill ? "....X.......XxXX" : "....X.......X...", Drum::Snare, b, 0.75));
        // In fill bars the hats stop for the last four steps, leaving the snare's "XxXX" on steps
        // 12 to 15 on its own.
        Append(t.hits, DrumLine(fill ? "xoxoxoxoxoxo...." : "xoxoxoxoxoxoxoxo", Drum::HatClosed, b, 0.55));
    }
    Append(t.hits, DrumLine("X...............", Drum::Crash, Bar(0), 0.6));
    Append(t.hits, DrumLine("X...............", Drum::Crash, Bar(8), 0.6));
    // High toms on steps 12 and 13 of each fill bar, with crashes on bars 0 and 8 marking the
    // start of each half.
    Append(t.hits, DrumLine("............xx..", Drum::TomHigh, Bar(7), 0.6));
    Append(t.hits, DrumLine("............xx..", Drum::TomHigh, Bar(15), 0.6));
    return t;
}

} // namespace

Song MakeTitleSong() {
    Song song;
    song.samplesPerBeat = 20000.0;
    // 20000 × 4 beats × 16 bars = 1,280,000 samples. The literal must match samplesPerBeat above
    // and the 16 bars of tune and chords.
    song.lengthSamples = 20000 * 4 * 16;
    song.echoBeats = 0.75;
    song.echoFeedback = 0.3;
    song.reverbRoom = 0.6;

    const auto chords = Chords(kChords, 0.0);
    const auto tune = Melody(kTune, 0.0, 0.85);

    Track lead;
    lead.patch = Instruments::PulseLead();
    // Overrides the copied patch's pulse width before the track takes it.
    lead.patch.pulseWidth = 0.25;
    lead.notes = tune;
    lead.gain = 0.24;
    lead.echoSend = 0.2;
    lead.reverbSend = 0.15;
    song.tracks.push_back(lead);

    Track glock;
    glock.patch = Instruments::Glockenspiel();
    for (const NoteEvent& n : tune)
        if (n.beat >= Bar(8)) glock.notes.push_back({n.beat, n.lengthBeats, n.midi + 12.0, n.velocity});
    glock.gain = 0.18;
    glock.pan = -0.4;
    glock.reverbSend = 0.3;
    song.tracks.push_back(glock);

    Track arp;
    arp.patch = Instruments::Pluck();
    // One note every sixteenth (0.25 beat), voiced from MIDI 62 up with a span of 2.
    arp.notes = Arpeggio(chords, 62, 0.25, 2, 0.7);
    arp.gain = 0.3;
    arp.pan = 0.4;
    arp.echoSend = 0.15;
    song.tracks.push_back(arp);

    Track pad;
    pad.patch = Instruments::Strings();
    pad.notes = Pad(chords, 55, 0.6);
    pad.gain = 0.16;
    pad.reverbSend = 0.3;
    song.tracks.push_back(pad);

    Track bass;
    bass.patch = Instruments::SynthBass();
    bass.notes = BassPulse(chords, 38, 0.9);
    bass.gain = 0.42;
    song.tracks.push_back(bass);

    song.tracks.push_back(Drums());
    return song;
}
