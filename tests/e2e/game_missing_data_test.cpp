// Both executables started in an empty folder: no picture, sound or text file to read. They run
// the title and the attract scenes to the frame limit, exit normally, and name every missing file
// on standard error exactly once.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <unistd.h>

#include "TempDir.h"
#include "e2e_support.h"

namespace {

namespace fs = std::filesystem;

// Every data file of the generated game folder, as the game names it (relative, '/'-separated).
std::set<std::string> DataFiles(const std::string& folder) {
    std::set<std::string> files;
    const fs::path root(EXB_TEST_DATA_DIR);
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
        if (entry.is_regular_file()) {
            files.insert(entry.path().lexically_relative(root).generic_string());
        }
    }
    return files;
}

class MissingData : public ::testing::TestWithParam<const char*> {};

TEST_P(MissingData, RunsFiveThousandFramesAndNamesEachMissingFileOnce) {
    const exbtest::TempDir empty;
    e2e::RunOptions options;
    options.executable = GetParam();
    options.workDir = empty.Path();
    options.frames = 5000;
    options.trace = false;
    const e2e::GameRun run = e2e::RunGame(options);
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    EXPECT_TRUE(fs::is_empty(empty.Path())) << "the game writes no file of its own";

    // "exbplatform: <path>: <reason>"; the reason may hold colons of its own, the path does not.
    const std::string prefix = "exbplatform: ";
    std::map<std::string, int> named;
    for (const std::string& line : run.StandardErrorLines()) {
        ASSERT_EQ(line.rfind(prefix, 0), 0u) << "not a missing-file line: " << line;
        const auto end = line.find(": ", prefix.size());
        ASSERT_NE(end, std::string::npos) << line;
        named[line.substr(prefix.size(), end - prefix.size())] += 1;
    }
    for (const auto& [file, count] : named) {
        EXPECT_EQ(count, 1) << file << " is named " << count << " times";
    }

    // Start-up loads every picture and sound; whatever else is named must be a data file too.
    std::set<std::string> expected = DataFiles("graphics");
    expected.merge(DataFiles("music"));
    const std::set<std::string> known = [&] {
        std::set<std::string> all = expected;
        all.merge(DataFiles("map"));
        return all;
    }();
    ASSERT_FALSE(expected.empty()) << "no generated data in " << EXB_TEST_DATA_DIR;
    for (const std::string& file : expected) {
        EXPECT_EQ(named.count(file), 1u) << file << " is missing but not named";
    }
    for (const auto& [file, count] : named) {
        EXPECT_EQ(known.count(file), 1u) << file << " is named but is no data file of the game";
    }
}

INSTANTIATE_TEST_SUITE_P(BothExecutables, MissingData, ::testing::Values("Brisel", "BriselSub"),
                         e2e::ExecutableName());

} // namespace
