/*
 * Compiles a recording script into the recorded-input file format. Parse feeds each source line in
 * turn to a Recorder, which keeps a frame cursor, the set of held keys and the events so far, and
 * checks every statement against them; Finish then insists the script closed with end. Lines
 * writes a count line followed by one "frame,key,state," line per event, the terminating event
 * included, and Convert writes those lines out. KeyCode resolves key names or numbers for both the
 * script statements and the explicit event lines.
 */
#include "RecordingConverter.h"

#include "ConvertError.h"
#include "OutputFile.h"
#include "SourceText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <sstream>

namespace datagen {

namespace {

struct KeyName {
    const char* name;
    int code;
};

// Both spellings of escape give the same code; KeyCode tries these names before reading a number.
constexpr std::array<KeyName, 8> kKeyNames{{
    {"escape", 1},
    {"esc", 1},
    {"z", 44},
    {"x", 45},
    {"up", 200},
    {"left", 203},
    {"right", 205},
    {"down", 208},
}};

// The terminator's key: releasing Z, which nothing holds by then, changes nothing.
constexpr int kEndKey = 44;

std::string Lower(std::string text) {
    for (auto& ch : text)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return text;
}

// The state of one script while it is read: the frame cursor, the held keys and the events so far.
class Recorder {
public:
    explicit Recorder(const std::string& path) : path(path) {}

    // Relative statements (wait, hold, tap) and absolute ones (at, explicit lines) move one shared
    // cursor, so their order in the script matters. Example: with the cursor at 10, "hold right+z
    // 5" presses codes 205 and 44 at frame 10, moves the cursor to 15 and releases both keys
    // there.
    void Statement(const SourceLine& line) {
        lineNumber = line.number;
        if (ended) Fail("nothing may follow \"end\"");
        std::string text = line.text;
        const auto comment = text.find(';');
        // A ';' anywhere starts a comment; whole comment lines were already dropped by
        // ReadSourceLines.
        if (comment != std::string::npos) text.erase(comment);
        text = Trim(text);
        if (text.empty()) return;
        // A leading digit marks an explicit event line, written in the output's own
        // frame,key,state form.
        if (std::isdigit(static_cast<unsigned char>(text[0]))) {
            Explicit(text);
            return;
        }
        std::istringstream words(text);
        std::string verb, first, second, extra;
        // A fourth word is read only to test that it is empty, which rejects anything after the
        // longest statement form.
        words >> verb >> first >> second >> extra;
        verb = Lower(verb);
        if (!extra.empty()) Fail("too many words");
        if (verb == "wait") {
            Expect(!first.empty() && second.empty(), "wait N");
            cursor += Count(first, 0, "wait");
        } else if (verb == "at") {
            Expect(!first.empty() && second.empty(), "at FRAME");
            MoveTo(Count(first, 0, "at"));
        } else if (verb == "press" || verb == "release") {
            Expect(!first.empty() && second.empty(), verb + " KEY[+KEY...]");
            for (int key : Keys(first))
                Emit(key, verb == "press" ? 1 : 0);
        } else if (verb == "hold" || verb == "tap") {
            const bool tap = verb == "tap";
            Expect(!first.empty() && (tap ? second.empty() : !second.empty()),
                   tap ? "tap KEY[+KEY...]" : "hold KEY[+KEY...] FRAMES");
            // A tap is a one-frame hold, and hold needs at least one frame, so a hold's press and
            // release never share a frame.
            const int frames = tap ? 1 : Count(second, 1, "hold");
            const auto keys = Keys(first);
            for (int key : keys)
                Emit(key, 1);
            cursor += frames;
            for (int key : keys)
                Emit(key, 0);
        } else if (verb == "end") {
            Expect(!first.empty() && second.empty(), "end FRAME");
            End(Count(first, 0, "end"));
        } else {
            Fail("unknown statement \"" + verb + "\"");
        }
    }

    std::vector<RecordedEvent> Finish() {
        lineNumber = 0;
        if (!ended) Fail("missing \"end FRAME\" (the terminating event)");
        return events;
    }

private:
    [[noreturn]] void Fail(const std::string& message) const {
        throw ConvertError(path, lineNumber, message);
    }

    void Expect(bool ok, const std::string& form) const {
        if (!ok) Fail("expected \"" + form + "\"");
    }

    int Count(const std::string& word, int minimum, const std::string& what) const {
        int value = 0;
        if (!ParseInt(word, value) || value < minimum)
            Fail(what + " needs a number of at least " + std::to_string(minimum) + ", not \"" + word + "\"");
        return value;
    }

    std::vector<int> Keys(const std::string& word) const {
        std::vector<int> keys;
        for (const auto& name : Split(word, '+')) {
            const int key = RecordingConverter::KeyCode(name);
            if (key < 0) Fail("unknown key \"" + name + "\"");
            keys.push_back(key);
        }
        return keys;
    }

    void MoveTo(int frame) {
        if (frame < cursor)
            Fail("frame " + std::to_string(frame) + " lies before the current frame " +
                 std::to_string(cursor) + "; events must not go back in time");
        cursor = frame;
    }

    // Presses are refused at frame 0. The held array pairs every press with a later release, so no
    // key is pressed twice or released while up. key always lies in 0..255 because KeyCode returns
    // only codes in that range.
    void Emit(int key, int state) {
        if (state && cursor == 0)
            Fail(
                "no press in frame 0 (a key still held from an earlier playback would not count as pressed)");
        if (state && held[key]) Fail("key " + std::to_string(key) + " is already held");
        if (!state && !held[key]) Fail("key " + std::to_string(key) + " is not held");
        held[key] = state != 0;
        events.push_back({cursor, key, state});
    }

    void Explicit(const std::string& text) {
        auto fields = Split(text, ',');
        // Dropping one trailing empty field lets a line end with a comma, as the lines this
        // converter writes do.
        if (!fields.empty() && Trim(fields.back()).empty()) fields.pop_back();
        if (fields.size() != 3) Fail("expected \"frame,key,state\"");
        const int frame = Count(fields[0], 0, "frame");
        const int key = RecordingConverter::KeyCode(Trim(fields[1]));
        if (key < 0) Fail("unknown key \"" + Trim(fields[1]) + "\"");
        int state = 0;
        if (!ParseInt(fields[2], state) || (state != 0 && state != 1)) Fail("state must be 0 or 1");
        MoveTo(frame);
        Emit(key, state);
    }

    void End(int frame) {
        // The update that applies the last event ends the playback, so nothing may share its frame.
        if (!events.empty() && frame <= events.back().frame) Fail("end must come after the last event");
        MoveTo(frame);
        for (int key = 0; key < 256; ++key)
            if (held[key]) Fail("key " + std::to_string(key) + " is still held at the end; release it first");
        if (events.empty()) Fail("a recording needs at least one event before its end");
        // The closing event releases kEndKey at the end frame. The held check above has passed, so
        // that key is not held and the release changes nothing.
        events.push_back({frame, kEndKey, 0});
        ended = true;
    }

    std::string path;
    int lineNumber = 0;
    int cursor = 0;
    bool ended = false;
    std::array<bool, 256> held{};
    std::vector<RecordedEvent> events;
};

} // namespace

int RecordingConverter::KeyCode(const std::string& name) {
    const std::string lower = Lower(Trim(name));
    for (const auto& entry : kKeyNames)
        if (lower == entry.name) return entry.code;
    int code = 0;
    // Any other text, including numbers below 0 or above 255, yields -1.
    if (ParseInt(lower, code) && code >= 0 && code <= 255) return code;
    return -1;
}

std::vector<RecordedEvent> RecordingConverter::Parse(const std::string& sourcePath) {
    Recorder recorder(sourcePath);
    for (const auto& line : ReadSourceLines(sourcePath))
        recorder.Statement(line);
    return recorder.Finish();
}

std::vector<std::string> RecordingConverter::Lines(const std::string& sourcePath) {
    const auto events = Parse(sourcePath);
    std::vector<std::string> lines;
    lines.push_back(std::to_string(events.size()));
    for (const auto& event : events)
        lines.push_back(std::to_string(event.frame) + "," + std::to_string(event.key) + "," +
                        std::to_string(event.state) + ",");
    return lines;
}

void RecordingConverter::Convert(const std::string& sourcePath, const std::string& outputPath) {
    WriteCrLfFile(outputPath, Lines(sourcePath));
}

// The stems demo and tutorial get fixed file names; any other stem keeps its name and gains .dat.
std::string RecordingConverter::OutputName(const std::string& stem) {
    if (stem == "demo") return "emulatedata(2key).dat";
    if (stem == "tutorial") return "tutorialemulation.dat";
    return stem + ".dat";
}

} // namespace datagen
