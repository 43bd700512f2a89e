// Both executables in a copy of the game folder with one hostile file swapped in: a FIFO, a link to
// a device, pictures claiming a huge size, effects too long or damaged. Each run reaches its frame
// count (and goes on until the file is named, where only a decode finds it bad), exits normally, keeps
// its memory bounded and names the file once.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "PngFixtures.h"
#include "TempDir.h"
#include "e2e_support.h"
#include "sound_fixtures.h"

namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

constexpr long kPeakLimitKilobytes = 200 * 1024;
// Frames enough for start-up, the title and the attract demo's stage.
constexpr long kFrames = 3000;
// A file that only its decode finds bad is named when the decode ends, however late a slow machine
// gets there: the run goes on up to this bound until it is named.
constexpr long kFrameBound = 30 * kFrames;

// An 8-bit RGBA PNG claiming width x height, whose body inflates to rawBytes zeros.
std::string PngClaiming(std::uint32_t width, std::uint32_t height, std::size_t rawBytes) {
    return PngFixtures::PngClaiming(width, height, PngFixtures::DeflatedZeros(rawBytes));
}

void Write(const fs::path& path, const std::string& bytes) {
    fs::remove(path);
    ASSERT_TRUE(SoundFixtures::WriteBytes(path.string(), bytes));
}

struct Hostile {
    const char* name;
    // The files it puts in place, as the game names them.
    std::vector<std::string> files;
    // Named when a worker's decode ends, not at the load.
    bool namedByDecode;
    std::function<void(const fs::path& folder, const std::vector<std::string>& files)> make;
};

void PrintTo(const Hostile& hostile, std::ostream* out) {
    *out << hostile.name;
}

const Hostile kHostiles[] = {
    {"StageFileIsAFifo",
     {"map/map1.csv"},
     false,
     [](const fs::path& folder, const std::vector<std::string>& files) {
         fs::remove(folder / files[0]);
         ASSERT_EQ(mkfifo((folder / files[0]).c_str(), 0600), 0);
     }},
    {"PictureLinksToDevZero",
     {"graphics/kabegami.png"},
     false,
     [](const fs::path& folder, const std::vector<std::string>& files) {
         fs::remove(folder / files[0]);
         fs::create_symlink("/dev/zero", folder / files[0]);
     }},
    // 260 KB of zeros that would inflate to 256 MB.
    {"PictureClaims8192Squared",
     {"graphics/kabegami.png"},
     false,
     [](const fs::path& folder, const std::vector<std::string>& files) {
         Write(folder / files[0], PngClaiming(8192, 8192, std::size_t{256} << 20));
     }},
    {"PicturesClaimTheLimitWithTinyBodies",
     {"graphics/kabegami.png", "graphics/brisel.png", "graphics/item.png", "graphics/kagu.png",
      "graphics/o-zi.png", "graphics/title_font.png"},
     false,
     [](const fs::path& folder, const std::vector<std::string>& files) {
         for (const std::string& file : files)
             Write(folder / file, PngClaiming(4096, 4096, 100));
     }},
    {"EffectLongerThanTheCap",
     {"music/SE/jump01.ogg"},
     true,
     [](const fs::path& folder, const std::vector<std::string>& files) {
         fs::remove(folder / files[0]);
         ASSERT_TRUE(SoundFixtures::WriteOgg((folder / files[0]).string(), 8000, 1,
                                             std::vector<float>(120 * 48000 + 8000, 0.0f)));
     }},
    {"EffectDamagedPastItsHeaders",
     {"music/SE/jump01.ogg"},
     true,
     [](const fs::path& folder, const std::vector<std::string>& files) {
         const std::string bytes = SoundFixtures::ReadBytes((folder / files[0]).string());
         Write(folder / files[0], SoundFixtures::OggDamagedPastHeaders(bytes));
     }},
};

void CopyGameFolder(const fs::path& to) {
    for (const char* part : {"graphics", "map", "music"})
        fs::copy(fs::path(EXB_TEST_DATA_DIR) / part, to / part, fs::copy_options::recursive);
}

class HostileData : public ::testing::TestWithParam<std::tuple<const char*, Hostile>> {};

TEST_P(HostileData, RunsToTheFrameCountInBoundedMemoryAndNamesTheFileOnce) {
    const auto& [executable, hostile] = GetParam();
    const exbtest::TempDir folder;
    CopyGameFolder(folder.Path());
    hostile.make(folder.Path(), hostile.files);
    if (HasFatalFailure()) return;

    e2e::RunOptions options;
    options.executable = executable;
    options.workDir = folder.Path();
    options.frames = kFrames;
    options.trace = false;
    if (hostile.namedByDecode) {
        options.frames = kFrameBound;
        options.minimumFrames = kFrames;
        options.quitOnceStandardErrorHas = hostile.files[0] + ": ";
    }
    const e2e::GameRun run = e2e::RunGame(options);
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    if (!kSanitized) {
        EXPECT_LT(run.peakKilobytes, kPeakLimitKilobytes);
    }
    std::cout << executable << " " << hostile.name << ": peak " << run.peakKilobytes / 1024 << " MB\n";
    for (const std::string& file : hostile.files) {
        int named = 0;
        for (const std::string& line : run.StandardErrorLines())
            named += line.find(file + ": ") != std::string::npos;
        EXPECT_EQ(named, 1) << file << " in:\n" << run.standardError;
    }
}

INSTANTIATE_TEST_SUITE_P(Both, HostileData,
                         ::testing::Combine(::testing::Values("Brisel", "BriselSub"),
                                            ::testing::ValuesIn(kHostiles)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });

} // namespace
