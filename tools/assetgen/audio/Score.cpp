/*
 * Parses short text notations for melodies, chords and drum patterns into events timed in beats,
 * and derives accompaniment from parsed chords: bass lines, stabs, arpeggios, pads and a harmony
 * line under a melody. In every notation bars are split on the bar marker, and bars holding only
 * whitespace are skipped and take no time. Pitches are MIDI numbers with A4 at 69, and parse
 * errors throw runtime_error quoting the text at fault. All the generators place pitch classes
 * with PitchAtOrAbove, so each part lies in the octave starting at its low note or just above it.
 */
#include "Score.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

namespace {

// Empty pieces are kept, e.g. "a|" gives "a" and an empty piece, and empty text gives one empty
// piece.
std::vector<std::string_view> Split(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find(sep, start), text.size());
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// Runs of whitespace separate words, so the result never holds an empty word.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        const size_t start = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}

[[noreturn]] void Fail(std::string_view what, std::string_view where) {
    throw std::runtime_error(std::string(what) + ": \"" + std::string(where) + "\"");
}

// Parses "C", "F#", "Bb" at the front of s; returns the pitch class and consumes it.
int PitchClass(std::string_view& s) {
    // Offsets for the natural notes; a flat or sharp then moves one semitone, e.g. Bb gives 11 - 1
    // = 10 and Cb gives -1, which the final modulo turns into 11.
    static constexpr int kNatural[] = {9, 11, 0, 2, 4, 5, 7}; // A..G
    if (s.empty() || s[0] < 'A' || s[0] > 'G') Fail("bad note name", s);
    int pc = kNatural[s[0] - 'A'];
    s.remove_prefix(1);
    if (!s.empty() && s[0] == '#') {
        ++pc;
        s.remove_prefix(1);
    } else if (!s.empty() && s[0] == 'b') {
        --pc;
        s.remove_prefix(1);
    }
    return (pc + 12) % 12;
}

int Number(std::string_view s, std::string_view token) {
    int value = 0;
    // The whole string has to be a number, so "4x" or an empty octave fail; from_chars accepts a
    // leading minus sign, so an octave of -1 parses.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) Fail("bad number", token);
    return value;
}

std::vector<int> Quality(std::string_view q, std::string_view token) {
    if (q.empty()) return {0, 4, 7};
    if (q == "m") return {0, 3, 7};
    if (q == "7") return {0, 4, 7, 10};
    if (q == "m7") return {0, 3, 7, 10};
    if (q == "maj7") return {0, 4, 7, 11};
    if (q == "6") return {0, 4, 7, 9};
    if (q == "sus4") return {0, 5, 7};
    if (q == "dim") return {0, 3, 6};
    if (q == "add9") return {0, 2, 4, 7};
    Fail("unknown chord quality", token);
}

// Finds the chord sounding at a beat, with a tiny tolerance for rounding; a beat past every chord
// gets the last one.
const Chord& ChordAt(const std::vector<Chord>& chords, double beat) {
    for (const Chord& c : chords)
        if (beat >= c.beat - 1e-9 && beat < c.beat + c.lengthBeats - 1e-9) return c;
    return chords.back();
}

} // namespace

// Each token is name:length, with the length in sixteenths, so ":4" is one beat; each note sounds
// for its length times gate, e.g. 0.95 of a beat for a ":4" when gate is 0.95.
std::vector<NoteEvent> Melody(std::string_view text, double startBeat, double gate, double velocity) {
    std::vector<NoteEvent> notes;
    double beat = startBeat;
    bool lastWasNote = false;
    for (std::string_view bar : Split(text, '|')) {
        int steps = 0;
        const auto words = Words(bar);
        if (words.empty()) continue;
        for (std::string_view token : words) {
            const size_t colon = token.find(':');
            if (colon == std::string_view::npos) Fail("note without length", token);
            std::string_view name = token.substr(0, colon);
            const int len = Number(token.substr(colon + 1), token);
            if (len <= 0) Fail("note length must be positive", token);
            const double beats = len / 4.0;
            if (name == "r") {
                lastWasNote = false;
            } else if (name == "-") {
                // A hold needs a note before it; a rest clears that, but a bar line does not, so a
                // hold can tie a note across the bar.
                if (!lastWasNote) Fail("hold without a note", token);
                NoteEvent& n = notes.back();
                // Stretches the held note to end where this hold ends: a note on beat 0 followed
                // by "-:4" at beat 1 gets (1 + 1 - 0) * gate.
                n.lengthBeats = (beat + beats - n.beat) * gate;
            } else {
                const int pc = PitchClass(name);
                const int octave = Number(name, token);
                // downbeats a little stronger, so the line has a pulse
                const int pos = steps % 4;
                // steps counts sixteenths from the start of the bar: the first note gets 1.0,
                // later notes on a beat (steps 4, 8, 12) get 0.93, any others 0.85.
                const double accent = steps == 0 ? 1.0 : pos == 0 ? 0.93 : 0.85;
                notes.push_back(
                    {beat, beats * gate, static_cast<double>(12 * (octave + 1) + pc), velocity * accent});
                lastWasNote = true;
            }
            steps += len;
            beat += beats;
        }
        if (steps != kStepsPerBar) Fail("bar does not hold 16 sixteenths", bar);
    }
    return notes;
}

std::vector<Chord> Chords(std::string_view text, double startBeat) {
    std::vector<Chord> chords;
    double beat = startBeat;
    for (std::string_view bar : Split(text, '|')) {
        const auto words = Words(bar);
        if (words.empty()) continue;
        // The chords in a bar share it equally, e.g. two chords each get half the bar.
        const double each = kBeatsPerBar / static_cast<double>(words.size());
        for (std::string_view token : words) {
            std::string_view s = token;
            Chord c;
            c.beat = beat;
            c.lengthBeats = each;
            c.root = PitchClass(s);
            c.bass = c.root;
            // For a slash chord such as C/E the bass becomes E's pitch class, and the quality is
            // read from the part before the slash.
            const size_t slash = s.find('/');
            if (slash != std::string_view::npos) {
                std::string_view bass = s.substr(slash + 1);
                c.bass = PitchClass(bass);
                // Only a bare note name may follow the slash; anything left over, as in C/E7, is
                // rejected.
                if (!bass.empty()) Fail("bad slash chord", token);
                s = s.substr(0, slash);
            }
            c.intervals = Quality(s, token);
            chords.push_back(c);
            beat += each;
        }
    }
    return chords;
}

std::vector<DrumHit> DrumLine(std::string_view text, Drum drum, double startBeat, double velocity) {
    std::vector<DrumHit> hits;
    double barStart = startBeat;
    for (std::string_view bar : Split(text, '|')) {
        std::string steps;
        for (char ch : bar)
            if (!std::isspace(static_cast<unsigned char>(ch))) steps += ch;
        if (steps.empty()) continue;
        // The step length follows the number of steps, so 16 steps are sixteenths and 8 would be
        // eighths.
        const double step = kBeatsPerBar / static_cast<double>(steps.size());
        for (size_t i = 0; i < steps.size(); ++i) {
            double v = 0.0;
            // X, x and o scale the velocity by 1.0, 0.72 and 0.4; a dot is silent; any other
            // character fails.
            switch (steps[i]) {
            case 'X':
                v = 1.0;
                break;
            case 'x':
                v = 0.72;
                break;
            case 'o':
                v = 0.4;
                break;
            case '.':
                break;
            default:
                Fail("bad drum step", bar);
            }
            if (v > 0.0) hits.push_back({barStart + step * static_cast<double>(i), drum, v * velocity});
        }
        barStart += kBeatsPerBar;
    }
    return hits;
}

int PitchAtOrAbove(int pc, int low) {
    // The double modulo keeps the offset in 0 to 11 for any sign, e.g. pitch class 2 above 53: (2
    // - 53) % 12 is -3, giving 9 and so 62.
    int m = low + ((pc - low) % 12 + 12) % 12;
    return m;
}

// Every chord tone falls within the octave above low and the tones are sorted, e.g. Am from 53
// gives 57, 60, 64.
std::vector<int> Voicing(const Chord& chord, int low) {
    std::vector<int> notes;
    for (int iv : chord.intervals)
        notes.push_back(PitchAtOrAbove((chord.root + iv) % 12, low));
    std::sort(notes.begin(), notes.end());
    return notes;
}

// The bass note, or the slash bass, plays on the chord's first beat, and chords of four beats or
// more add a softer fifth two beats later, each note 0.8 beats long.
std::vector<NoteEvent> BassOomPah(const std::vector<Chord>& chords, int low, double velocity) {
    std::vector<NoteEvent> notes;
    for (const Chord& c : chords) {
        const int root = PitchAtOrAbove(c.bass, low);
        notes.push_back({c.beat, 0.8, static_cast<double>(root), velocity});
        if (c.lengthBeats >= 4.0) {
            const int fifth = PitchAtOrAbove((c.root + 7) % 12, low);
            notes.push_back({c.beat + 2.0, 0.8, static_cast<double>(fifth), velocity * 0.85});
        }
    }
    return notes;
}

std::vector<NoteEvent> BassPulse(const std::vector<Chord>& chords, int low, double velocity) {
    std::vector<NoteEvent> notes;
    for (const Chord& c : chords) {
        const int root = PitchAtOrAbove(c.bass, low);
        for (double b = 0.0; b < c.lengthBeats - 1e-9; b += 0.5) {
            // Steps fall every half beat; the ones halfway through a beat jump an octave and play
            // at 0.7 velocity.
            const bool off = std::fmod(b, 1.0) > 0.25;
            notes.push_back(
                {c.beat + b, 0.4, static_cast<double>(root + (off ? 12 : 0)), velocity * (off ? 0.7 : 1.0)});
        }
    }
    return notes;
}

std::vector<NoteEvent> BassWalk(const std::vector<Chord>& chords, int low, double velocity) {
    std::vector<NoteEvent> notes;
    for (size_t i = 0; i < chords.size(); ++i) {
        const Chord& c = chords[i];
        const int root = PitchAtOrAbove(c.bass, low);
        // A chord under four beats gets only its root, held for almost its whole length.
        if (c.lengthBeats < 4.0) {
            notes.push_back({c.beat, c.lengthBeats * 0.95, static_cast<double>(root), velocity});
            continue;
        }
        const int fifth = PitchAtOrAbove((c.root + 7) % 12, low);
        // The chord after the last is the first, so the final bar leads back into the loop.
        const Chord& next = chords[(i + 1) % chords.size()];
        const int target = PitchAtOrAbove(next.bass, low);
        // approach the next root by its leading semitone, or from a step above
        const int approach = target > fifth ? target - 1 : target + 2;
        notes.push_back({c.beat, 1.9, static_cast<double>(root), velocity});
        notes.push_back({c.beat + 2.0, 0.95, static_cast<double>(fifth), velocity * 0.85});
        notes.push_back({c.beat + 3.0, 0.95, static_cast<double>(approach), velocity * 0.8});
    }
    return notes;
}

std::vector<NoteEvent> Stabs(const std::vector<Chord>& chords, int low, const std::vector<double>& offsets,
                             double lengthBeats, double velocity) {
    std::vector<NoteEvent> notes;
    for (const Chord& c : chords)
        for (double off : offsets)
            if (off < c.lengthBeats - 1e-9)
                for (int m : Voicing(c, low))
                    notes.push_back({c.beat + off, lengthBeats, static_cast<double>(m), velocity});
    return notes;
}

std::vector<NoteEvent> Arpeggio(const std::vector<Chord>& chords, int low, double stepBeats, int span,
                                double velocity) {
    std::vector<NoteEvent> notes;
    for (const Chord& c : chords) {
        std::vector<int> tones = Voicing(c, low);
        const size_t base = tones.size();
        // Copies the voicing an octave higher for each extra octave of span, e.g. span 2 turns a
        // triad into six tones.
        for (int o = 1; o < span; ++o)
            for (size_t i = 0; i < base; ++i)
                tones.push_back(tones[i] + 12 * o);
        // up then down without repeating the turning notes
        std::vector<int> cycle = tones;
        // Adds the way back down from the second-highest to the second-lowest, so tones 0..5
        // become the cycle 0 1 2 3 4 5 4 3 2 1.
        for (size_t i = tones.size() - 1; i-- > 1;)
            cycle.push_back(tones[i]);
        size_t k = 0;
        for (double b = 0.0; b < c.lengthBeats - 1e-9; b += stepBeats, ++k) {
            // Notes on whole beats are louder; each lasts 1.5 steps, so it overlaps the next, and
            // the cycle restarts on every chord.
            const double accent = std::fmod(b, 1.0) < 1e-9 ? 1.0 : 0.8;
            notes.push_back({c.beat + b, stepBeats * 1.5, static_cast<double>(cycle[k % cycle.size()]),
                             velocity * accent});
        }
    }
    return notes;
}

std::vector<NoteEvent> Pad(const std::vector<Chord>& chords, int low, double velocity) {
    std::vector<NoteEvent> notes;
    for (const Chord& c : chords)
        for (int m : Voicing(c, low))
            notes.push_back({c.beat, c.lengthBeats * 0.98, static_cast<double>(m), velocity});
    return notes;
}

std::vector<NoteEvent> HarmonyBelow(const std::vector<NoteEvent>& melody, const std::vector<Chord>& chords,
                                    double velocity) {
    std::vector<NoteEvent> notes;
    for (const NoteEvent& n : melody) {
        const Chord& c = ChordAt(chords, n.beat);
        const int top = static_cast<int>(n.midi);
        // The fallback is the melody note an octave down; otherwise the highest chord tone from a
        // major sixth to a minor third below wins, e.g. C5 (72) over F gives A4 (69).
        int best = top - 12;
        for (int iv : c.intervals) {
            int m = PitchAtOrAbove((c.root + iv) % 12, top - 9);
            if (m <= top - 3 && m > best) best = m;
        }
        // The harmony keeps the melody note's timing, with its velocity scaled by the one given.
        notes.push_back({n.beat, n.lengthBeats, static_cast<double>(best), velocity * n.velocity});
    }
    return notes;
}

void Append(std::vector<NoteEvent>& to, const std::vector<NoteEvent>& from, double transpose) {
    for (NoteEvent n : from) {
        // Each note's copy is moved by transpose semitones before it is added.
        n.midi += transpose;
        to.push_back(n);
    }
}

void Append(std::vector<DrumHit>& to, const std::vector<DrumHit>& from) {
    // Hits are appended in their existing order, with no sorting or merging.
    to.insert(to.end(), from.begin(), from.end());
}
