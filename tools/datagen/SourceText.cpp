/*
 * Line-level helpers shared by the converters. ReadSourceLines yields the meaningful lines with
 * their line numbers, and ParseInt, Split and Trim pick those lines apart.
 */
#include "SourceText.h"

#include "ConvertError.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>

namespace datagen {

std::vector<SourceLine> ReadSourceLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ConvertError(path, 0, "cannot open for reading");
    std::vector<SourceLine> lines;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Every physical line is counted, skipped ones included, so error messages point at the
        // real line in the file.
        ++number;
        if (number == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed.front() == ';') continue;
        // The stored text is not trimmed; callers trim what they need.
        lines.push_back({number, line});
    }
    if (in.bad()) throw ConvertError(path, number, "read error");
    return lines;
}

bool ParseInt(const std::string& text, int& value) {
    const std::string trimmed = Trim(text);
    if (trimmed.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long parsed = std::strtol(trimmed.c_str(), &end, 10);
    // strtol must consume the whole trimmed text: " -12 " gives -12, while "12a" and "1.5" are
    // refused. The INT range test matters where long is wider than int.
    if (*end != '\0' || errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX) return false;
    value = static_cast<int>(parsed);
    return true;
}

// Empty pieces are kept: "a++b" gives a, an empty piece and b, and an empty text gives one empty
// piece.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (;;) {
        const auto at = text.find(separator, start);
        if (at == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

} // namespace datagen
