// A file opened for writing that reports every failure with the file's name.
#pragma once

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

// Wraps a C file opened for binary writing: opening, writing and closing throw runtime_error with
// the path and the errno text. Call Close to have a failing fclose reported; the destructor closes
// silently.
class OutputFile {
public:
    explicit OutputFile(std::filesystem::path path) : path_(std::move(path)) {
        file_ = std::fopen(path_.c_str(), "wb");
        if (!file_) Fail();
    }
    ~OutputFile() {
        if (file_) std::fclose(file_);
    }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void Write(const void* data, size_t size) {
        if (size > 0 && std::fwrite(data, 1, size, file_) != size) Fail();
    }

    void Close() {
        std::FILE* f = file_;
        // file_ is cleared before fclose, so the destructor never closes the file again, even when
        // Fail throws.
        file_ = nullptr;
        if (std::fclose(f) != 0) Fail();
    }

private:
    [[noreturn]] void Fail() const {
        throw std::runtime_error("cannot write " + path_.string() + ": " + std::strerror(errno));
    }

    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
};
