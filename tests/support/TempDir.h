// A temporary folder of a test's own, removed with everything in it at the end of its scope.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace exbtest {

class TempDir {
public:
    // A test that asks for a folder cannot go on without one.
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "exbtest-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        path = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path; }
    // The path of a file in the folder.
    std::string File(const std::string& name) const { return path + "/" + name; }
    // Writes a file (sub-folders are made); bytes are written as given.
    void Write(const std::string& relativePath, const std::string& content) const {
        const std::filesystem::path file = std::filesystem::path(path) / relativePath;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }

private:
    std::string path;
};

} // namespace exbtest
