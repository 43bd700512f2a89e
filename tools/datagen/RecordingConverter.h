#pragma once

#include <string>
#include <vector>

namespace datagen {

// One key transition of a recorded-input file.
struct RecordedEvent {
    int frame;
    int key;
    int state; // 1 pressed, 0 released
};

// data/recordings/*.txt (a small script of presses, holds and waits; see data/README.md) →
// the recorded-input format: a count line, then "frame,key,state," lines.
class RecordingConverter {
public:
    static std::vector<RecordedEvent> Parse(const std::string& sourcePath);
    static std::vector<std::string> Lines(const std::string& sourcePath);
    static void Convert(const std::string& sourcePath, const std::string& outputPath);

    // The file the game opens for a recording source named <stem>.txt (without "map/").
    static std::string OutputName(const std::string& stem);

    // Key code by name (Escape, Z, X, Up, Down, Left, Right, case-insensitive) or number 0..255; -1 if none.
    static int KeyCode(const std::string& name);
};

} // namespace datagen
