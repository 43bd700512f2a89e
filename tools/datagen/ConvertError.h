#pragma once

#include <stdexcept>
#include <string>

namespace datagen {

// A fault in a data source or an output file; the message names the file and, where there is one,
// the line, so that the author can go straight to it.
class ConvertError : public std::runtime_error {
public:
    ConvertError(const std::string& file, int line, const std::string& message)
        : std::runtime_error(Format(file, line, message)) {}

private:
    static std::string Format(const std::string& file, int line, const std::string& message) {
        if (line > 0) return file + ":" + std::to_string(line) + ": " + message;
        return file + ": " + message;
    }
};

} // namespace datagen
