// Converts the readable sources in data/ into the text files the game reads under map/.
//
//   datagen all <data dir> <game dir>        every source, into <game dir>/map/
//   datagen stage <stage.txt> <map1.csv> <map2.csv>
//   datagen staff <staff.txt> <staff.dat>
//   datagen description <tutorialdescription.txt> <tutorialdescription.strtbl>
//   datagen recording <recording.txt> <output.dat>
//
// A fault stops it with "file:line: message" on standard error and exit status 1.
#include "ConvertError.h"
#include "DescriptionConverter.h"
#include "RecordingConverter.h"
#include "StageConverter.h"
#include "StaffConverter.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

void ConvertAll(const fs::path& dataDir, const fs::path& gameDir) {
    const fs::path mapDir = gameDir / "map";
    std::error_code error;
    fs::create_directories(mapDir, error);
    if (error) throw datagen::ConvertError(mapDir.string(), 0, "cannot create: " + error.message());

    datagen::StageConverter::Convert((dataDir / "stage.txt").string(), (mapDir / "map1.csv").string(),
                                     (mapDir / "map2.csv").string());
    datagen::StaffConverter::Convert((dataDir / "staff.txt").string(), (mapDir / "staff.dat").string());
    datagen::DescriptionConverter::Convert((dataDir / "tutorialdescription.txt").string(),
                                           (mapDir / "tutorialdescription.strtbl").string());

    // Recordings are optional: without one the game plays back nothing.
    const fs::path recordings = dataDir / "recordings";
    std::vector<fs::path> sources;
    if (fs::is_directory(recordings))
        for (const auto& entry : fs::directory_iterator(recordings))
            if (entry.is_regular_file() && entry.path().extension() == ".txt")
                sources.push_back(entry.path());
    std::sort(sources.begin(), sources.end());
    for (const auto& source : sources)
        datagen::RecordingConverter::Convert(
            source.string(),
            (mapDir / datagen::RecordingConverter::OutputName(source.stem().string())).string());
}

int Usage() {
    std::fputs("usage: datagen all <data dir> <game dir>\n"
               "       datagen stage <stage.txt> <map1.csv> <map2.csv>\n"
               "       datagen staff|description|recording <source.txt> <output>\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return Usage();
    const std::string& command = args[0];
    try {
        if (command == "all" && args.size() == 3) {
            ConvertAll(args[1], args[2]);
        } else if (command == "stage" && args.size() == 4) {
            datagen::StageConverter::Convert(args[1], args[2], args[3]);
        } else if (command == "staff" && args.size() == 3) {
            datagen::StaffConverter::Convert(args[1], args[2]);
        } else if (command == "description" && args.size() == 3) {
            datagen::DescriptionConverter::Convert(args[1], args[2]);
        } else if (command == "recording" && args.size() == 3) {
            datagen::RecordingConverter::Convert(args[1], args[2]);
        } else {
            return Usage();
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "datagen: %s\n", error.what());
        return 1;
    }
    return 0;
}
