#pragma once

#include <string>
#include <vector>

namespace datagen {

// data/tutorialdescription.txt (UTF-8 lines "n: text", n = 1..10, each once) →
// map/tutorialdescription.strtbl (CP932, ten lines, the texts of the tutorial's five pages).
class DescriptionConverter {
public:
    static constexpr int kTextCount = 10;
    static constexpr std::size_t kMaxLineBytes = 255;

    static std::vector<std::string> Lines(const std::string& sourcePath);
    static void Convert(const std::string& sourcePath, const std::string& outputPath);
};

} // namespace datagen
