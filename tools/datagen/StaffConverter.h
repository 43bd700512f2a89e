#pragma once

#include <string>
#include <vector>

namespace datagen {

// data/staff.txt (UTF-8 lines "frame,x,y,text") → map/staff.dat (CP932: a count line, then the
// credits). Checks the timing rules of the ending's credit roll as well as the line format.
class StaffConverter {
public:
    static constexpr int kEndingFrames = 10800;
    static constexpr int kCreditLife = 300; // 60 in, 180 still, 60 out
    static constexpr int kMaxOnScreen = 5;
    static constexpr int kHeldToEnd = 3; // the last three credits stay until the ending ends
    static constexpr std::size_t kMaxTextBytes = 127;

    static std::vector<std::string> Lines(const std::string& sourcePath);
    static void Convert(const std::string& sourcePath, const std::string& outputPath);
};

} // namespace datagen
