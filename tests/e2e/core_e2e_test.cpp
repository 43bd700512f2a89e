// Both executables run headless as a user would start them, observed through their trace.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Run {
    int exitCode = -1;
    std::vector<std::string> calls; // trace lines without their frame numbers
    std::vector<std::string> lines;
};

fs::path Scratch(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / ("exb-core-e2e-" + std::to_string(getpid()));
    fs::create_directories(dir);
    return dir / name;
}

// Runs an executable in the game directory with the automation variables given.
Run RunGame(const std::string& exe, long frames, const std::string& inputScript = {}) {
    const fs::path trace = Scratch(exe + ".trace");
    std::string command = "cd '" + std::string(EXB_GAME_BIN_DIR) +
                          "' && EXB_HEADLESS=1 EXB_UNPACED=1 EXB_FRAMES=" + std::to_string(frames) +
                          " EXB_TRACE='" + trace.string() + "'";
    if (!inputScript.empty()) {
        const fs::path input = Scratch(exe + ".input");
        std::ofstream(input) << inputScript;
        command += " EXB_INPUT='" + input.string() + "'";
    }
    command += " ./" + exe + " > /dev/null";
    Run run;
    const int status = std::system(command.c_str());
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        run.calls.push_back(line.substr(line.find(' ') + 1));
        run.lines.push_back(line);
    }
    fs::remove(trace);
    return run;
}

long Find(const std::vector<std::string>& calls, const std::string& text, long from = 0) {
    for (long i = from; i < static_cast<long>(calls.size()); ++i) {
        if (calls[static_cast<size_t>(i)].find(text) != std::string::npos) {
            return i;
        }
    }
    return -1;
}

class Executables : public ::testing::TestWithParam<const char*> {};

TEST_P(Executables, RunsTwoThousandFramesOnTheTitleAndExitsCleanly) {
    const Run run = RunGame(GetParam(), 2000);
    EXPECT_EQ(run.exitCode, 0);

    std::vector<std::string> titles;
    for (const std::string& call : run.calls) {
        if (call.rfind("SetMainWindowText ", 0) == 0) {
            titles.push_back(call.substr(18));
        }
    }
    const std::vector<std::string> expected = {
        "\"EXBrisel - 初期化中\"",
        "\"EXBrisel - 初期化中...70% (バックバッファ準備中)\"",
        "\"EXBrisel - 初期化中...85% (グラフィック, サウンド準備中)\"",
        "\"EXBrisel\"",
    };
    EXPECT_EQ(titles, expected);

    // The title is drawn: wallpaper, lettering and the blinking prompt.
    EXPECT_GE(Find(run.calls, "DrawString 250 290 \"[Ｚ]([１])を押してね\""), 0);
    EXPECT_GE(Find(run.calls, "DrawGraph 0 0 "), 0);
    EXPECT_GE(Find(run.calls, "PlaySoundMem"), 0);
    // Left alone, the title asks for the attract mode after 1800 updates: the iris closes.
    const long iris = Find(run.calls, "DrawCircle 320 240 600");
    ASSERT_GE(iris, 0);
    EXPECT_EQ(run.lines[static_cast<size_t>(iris)].substr(0, 5), "1801 ");
    EXPECT_GE(Find(run.calls, "DxLib_End"), 0);
}

TEST_P(Executables, ZDownZReachesTheTutorialRequest) {
    // Z, Down, Z, each held for two frames.
    const Run run =
        RunGame(GetParam(), 200, "6\n10,44,1,\n12,44,0,\n20,208,1,\n22,208,0,\n30,44,1,\n32,44,0,\n");
    EXPECT_EQ(run.exitCode, 0);
    const long selected = Find(run.calls, "DrawString 250 300 \"操作説明\" 16711680");
    ASSERT_GE(selected, 0) << "the menu shows the second entry chosen";
    const long iris = Find(run.calls, "DrawCircle 320 240 600", selected);
    ASSERT_GE(iris, 0) << "the choice starts a scene change";
    EXPECT_EQ(Find(run.calls, "DrawString 250 260 \"ゲームを始める\" 16711680", selected), -1);
    EXPECT_EQ(Find(run.calls, "DrawCircle", 0), iris);
}

INSTANTIATE_TEST_SUITE_P(Core, Executables, ::testing::Values("Brisel", "BriselSub"));

} // namespace
