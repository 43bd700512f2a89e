/*
 * Turns a source of numbered lines into the ten CP932 texts of tutorialdescription.strtbl. Lines
 * checks and encodes each entry into the slot its number names, so the output follows number order
 * rather than source order, and Convert hands the result to WriteCrLfFile.
 */
#include "DescriptionConverter.h"

#include "ConvertError.h"
#include "OutputFile.h"
#include "ShiftJis.h"
#include "SourceText.h"

#include <array>

namespace datagen {

std::vector<std::string> DescriptionConverter::Lines(const std::string& sourcePath) {
    // Holds the source line that filled each slot. Line numbers start at 1, so zero means the slot
    // is still free, and a nonzero value names the earlier line in the duplicate error.
    std::array<int, kTextCount> definedOn{};
    std::vector<std::string> texts(kTextCount);
    for (const auto& line : ReadSourceLines(sourcePath)) {
        const auto colon = line.text.find(':');
        int number = 0;
        if (colon == std::string::npos || !ParseInt(line.text.substr(0, colon), number))
            throw ConvertError(sourcePath, line.number, "expected \"n: text\" with n from 1 to 10");
        if (number < 1 || number > kTextCount)
            throw ConvertError(sourcePath, line.number, "text number must be 1 to 10");
        if (definedOn[number - 1])
            throw ConvertError(sourcePath, line.number,
                               "text " + std::to_string(number) + " already given on line " +
                                   std::to_string(definedOn[number - 1]));
        definedOn[number - 1] = line.number;
        std::string encoded = EncodeCp932(Trim(line.text.substr(colon + 1)), sourcePath, line.number);
        // The limit is checked on the encoded CP932 bytes rather than the UTF-8 length, since a
        // character's size differs between the two encodings.
        if (encoded.size() > kMaxLineBytes)
            throw ConvertError(sourcePath, line.number, "text is longer than the game's 255-byte lines");
        texts[number - 1] = std::move(encoded);
    }
    for (int i = 0; i < kTextCount; ++i)
        if (!definedOn[i])
            throw ConvertError(sourcePath, 0,
                               "text " + std::to_string(i + 1) + " is missing (write \"" +
                                   std::to_string(i + 1) + ":\" for an empty one)");
    return texts;
}

void DescriptionConverter::Convert(const std::string& sourcePath, const std::string& outputPath) {
    WriteCrLfFile(outputPath, Lines(sourcePath));
}

} // namespace datagen
