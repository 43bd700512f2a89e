// The real executables, headless: left Ctrl with S on the title reaches the ending, which plays
// its music, raises its slides and rolls its credits.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "TempDir.h"
#include "e2e_support.h"

namespace {

namespace fs = std::filesystem;

// Runs an executable of the game in the generated data directory; its exit status.
int RunGame(const std::string& executable, const std::vector<std::string>& environment) {
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(EXB_TEST_DATA_DIR) != 0) {
            _exit(127);
        }
        for (const std::string& entry : environment) {
            const auto equals = entry.find('=');
            setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
        }
        execl(executable.c_str(), executable.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) {
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The call part of a trace line, without its frame number.
std::string Call(const std::string& line) {
    return line.substr(line.find(' ') + 1);
}

class EndingE2eTest : public ::testing::TestWithParam<const char*> {};

TEST_P(EndingE2eTest, HiddenTitleChordReachesTheEnding) {
    const std::string executable = (fs::path(EXB_GAME_BIN_DIR) / GetParam()).string();
    ASSERT_TRUE(fs::exists(executable)) << executable;
    ASSERT_TRUE(fs::exists(fs::path(EXB_TEST_DATA_DIR) / "map/staff.dat"));

    const exbtest::TempDir scratch;
    const std::string script = scratch.File("input.dat");
    const std::string trace = scratch.File("trace.txt");
    const std::string shot = scratch.File("ending.png");
    // Left Ctrl (29) held, S (31) pressed with it, both released.
    std::ofstream(script) << "4\r\n5,29,1,\r\n6,31,1,\r\n9,31,0,\r\n9,29,0,\r\n";

    const int status =
        RunGame(executable, {"EXB_HEADLESS=1", "EXB_UNPACED=1", "EXB_FRAMES=420", "EXB_INPUT=" + script,
                             "EXB_TRACE=" + trace, "EXB_SCREENSHOT=330:" + shot, "SDL_AUDIODRIVER=dummy"});
    EXPECT_EQ(status, 0);

    const std::vector<std::string> lines = ReadLines(trace);
    ASSERT_FALSE(lines.empty());
    std::string musicHandle;
    for (const std::string& line : lines) {
        const std::string call = Call(line);
        if (StartsWith(call, "LoadSoundMem \"music/ending.ogg\"")) {
            musicHandle = call.substr(call.rfind(' ') + 1);
        }
    }
    ASSERT_FALSE(musicHandle.empty());
    ASSERT_NE(musicHandle, "-1");

    // From the moment the ending music starts: the slides of its first frame, rising from 60
    // pixels below their places, and credit captions inside their clipping boxes.
    std::size_t start = 0;
    while (start < lines.size() && Call(lines[start]) != "PlaySoundMem " + musicHandle + " 3 1") {
        ++start;
    }
    ASSERT_LT(start, lines.size()) << "the ending music never started";
    bool heroSlide = false;
    bool tileSlide = false;
    bool boxedCredit = false;
    for (std::size_t i = start; i < lines.size(); ++i) {
        const std::string call = Call(lines[i]);
        heroSlide = heroSlide || StartsWith(call, "DrawGraph 384 260 ");
        tileSlide = tileSlide || StartsWith(call, "DrawGraph 448 324 ");
        if (StartsWith(call, "SetDrawArea ") && call != "SetDrawArea 0 0 640 480" && i + 1 < lines.size()) {
            boxedCredit = boxedCredit || StartsWith(Call(lines[i + 1]), "SetDrawBlendMode 1 ") ||
                          StartsWith(Call(lines[i + 1]), "DrawString ");
        }
    }
    EXPECT_TRUE(heroSlide);
    EXPECT_TRUE(tileSlide);
    EXPECT_TRUE(boxedCredit);

    std::ifstream png(shot, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
}

INSTANTIATE_TEST_SUITE_P(BothExecutables, EndingE2eTest, ::testing::Values("Brisel", "BriselSub"),
                         e2e::ExecutableName());

} // namespace
