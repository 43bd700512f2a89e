#pragma once

#include <string>
#include <vector>

namespace datagen {

// One meaningful line of a UTF-8 source, with its 1-based line number in the file.
struct SourceLine {
    int number;
    std::string text;
};

// Reads a UTF-8 source: drops a leading BOM, the line ends (LF or CR LF), blank lines and comment
// lines (first non-blank character ';'). Throws ConvertError when the file cannot be read.
std::vector<SourceLine> ReadSourceLines(const std::string& path);

// Parses a whole decimal integer (optional sign, surrounding blanks allowed); false when it is not one.
bool ParseInt(const std::string& text, int& value);

// Splits at every occurrence of the separator.
std::vector<std::string> Split(const std::string& text, char separator);

std::string Trim(const std::string& text);

} // namespace datagen
