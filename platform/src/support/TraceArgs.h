// Builds the argument part of a trace line (see Trace.cpp for the format).
#pragma once

#include <cstdio>
#include <string>

#include "support/Trace.h"

namespace Platform {

// Each call appends one field and returns the builder, so calls chain and fields keep their call
// order; Str joins them with single spaces.
class TraceArgs {
public:
    TraceArgs& Int(long long value) {
        Separate();
        text_ += std::to_string(value);
        return *this;
    }
    TraceArgs& Real(double value) {
        char buffer[32];
        // %g keeps six significant digits, so 0.5 prints as 0.5 and 1234567.0 as 1.23457e+06.
        std::snprintf(buffer, sizeof buffer, "%g", value);
        Separate();
        text_ += buffer;
        return *this;
    }
    TraceArgs& Text(const char* gameText) {
        Separate();
        text_ += TraceQuote(gameText);
        return *this;
    }
    TraceArgs& Word(const char* word) {
        Separate();
        text_ += word;
        return *this;
    }
    const std::string& Str() const { return text_; }

private:
    // The space goes only before a field that is not the first: Int(3) then Int(4) gives "3 4".
    void Separate() {
        if (!text_.empty()) text_ += ' ';
    }
    std::string text_;
};

} // namespace Platform
