// The data converter: exact output for small sources, and a stop with file, line and a non-zero exit
// for every kind of bad source, leaving no half-written output behind.
#include "text_lines.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

struct RunResult {
    int status;
    std::string errors;
};

class Converter : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The directory name joins the test's name and the process id, so different tests never
        // share a directory. remove_all runs first so that files left by an earlier run cannot
        // satisfy the later checks that an output exists.
        dir = fs::temp_directory_path() /
              (std::string("exb_datagen_") + info->name() + "_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Binary mode writes "\r\n" and UTF-8 bytes exactly as given. The parent directories are
    // created first, so names such as "data/recordings/demo.txt" work.
    std::string Write(const std::string& name, const std::string& text) {
        const fs::path path = dir / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    // Each argument is wrapped in single quotes for the shell, and stderr is sent to a file inside
    // the test directory. The exit code counts only when the converter exited normally; otherwise
    // the status is -1.
    RunResult Run(const std::vector<std::string>& args) {
        std::string command = std::string("'") + EXB_DATAGEN_BIN + "'";
        for (const auto& arg : args)
            command += " '" + arg + "'";
        const std::string errorsPath = (dir / "stderr.txt").string();
        const int raw = std::system((command + " 2>'" + errorsPath + "'").c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, textlines::ReadFile(errorsPath).value_or("")};
    }

    std::string Output(const std::string& name) {
        return textlines::ReadFile((dir / name).string()).value_or("<none>");
    }

    fs::path dir;
};

// Lines starting with ';' and blank lines are skipped, and CRLF endings are accepted. "7,3" is the
// width and height. Each character gives a tile code and a placement code: 'R' in column 3 is
// placement 6, '@' is 5, 'Z', 'M' and 'G' are 1, 2 and 3 on empty tiles, and ':' becomes tile 14.
TEST_F(Converter, StageBecomesTileAndPlacementGrids) {
    const auto source = Write("stage.txt", "; a comment\n"
                                           "#..R.:x\r\n"
                                           "\n"
                                           "#@ZMG~<\n"
                                           "=[-]%B!\n");
    ASSERT_EQ(Run({"stage", source, (dir / "map1.csv").string(), (dir / "map2.csv").string()}).status, 0);
    EXPECT_EQ(Output("map1.csv"), "7,3\r\n1,0,0,0,0,14,13\r\n1,0,0,0,0,10,11\r\n2,3,9,4,7,8,6\r\n");
    EXPECT_EQ(Output("map2.csv"), "7,3\r\n0,0,0,6,0,0,0\r\n0,5,1,2,3,0,0\r\n0,0,0,0,0,0,0\r\n");
}

// The first output line is the number of credits. Spaces after the commas are dropped, and the
// text is re-encoded from UTF-8 into the expected CP932 bytes.
TEST_F(Converter, TextsBecomeShiftJisWithCrLf) {
    const auto staff = Write("staff.txt", "; credits\n0,40,100,企画\n30, 40, 130, EXBrisel 開発チーム\n");
    ASSERT_EQ(Run({"staff", staff, (dir / "staff.dat").string()}).status, 0);
    EXPECT_EQ(Output("staff.dat"), "2\r\n0,40,100,\x8A\xE9\x89\xE6\r\n"
                                   "30,40,130,EXBrisel \x8A\x4A\x94\xAD\x83\x60\x81\x5B\x83\x80\r\n");

    std::string description;
    for (int n = 10; n >= 1; --n)
        description += std::to_string(n) + ":" + (n == 2 ? " [↑] 上" : "") + "\n";
    const auto source = Write("tutorialdescription.txt", description);
    ASSERT_EQ(Run({"description", source, (dir / "out.strtbl").string()}).status, 0);
    EXPECT_EQ(Output("out.strtbl"), "\r\n[\x81\xAA] \x8F\xE3\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
}

// The output line "frame,key,state," is traced as follows. "wait 5" moves to frame 5. "hold Right
// 40" presses 205 at 5 and releases it at 45. "tap X" presses 45 at 45 and releases it at 46.
// "press Left+Up" presses both keys at 46. "release up" matches the key name regardless of case.
// "at 100" jumps to frame 100. The raw line "124,Z,0," turns Z into 44 and ignores the trailing
// comma. "end 1200" adds a closing line, for 11 lines in all.
TEST_F(Converter, RecordingScriptBecomesKeyTransitions) {
    const auto source = Write("demo.txt", "; walk, jump, bomb\n"
                                          "wait 5\n"
                                          "hold Right 40   ; walk\n"
                                          "tap X\n"
                                          "press Left+Up\n"
                                          "wait 3\n"
                                          "release up\n"
                                          "at 100\n"
                                          "release LEFT\n"
                                          "120,44,1\n"
                                          "124,Z,0,\n"
                                          "end 1200\n");
    ASSERT_EQ(Run({"recording", source, (dir / "out.dat").string()}).status, 0);
    EXPECT_EQ(Output("out.dat"), "11\r\n5,205,1,\r\n45,205,0,\r\n45,45,1,\r\n46,45,0,\r\n46,203,1,\r\n"
                                 "46,200,1,\r\n49,200,0,\r\n100,203,0,\r\n120,44,1,\r\n124,44,0,\r\n"
                                 "1200,44,0,\r\n");
}

// Fixed source names under the data directory map to the game's file names under game/map. For
// example, recordings/tutorial.txt becomes tutorialemulation.dat, whose last line comes from "end
// 20".
TEST_F(Converter, AllWritesEveryFileUnderMapAndNamesTheRecordings) {
    const auto data = dir / "data";
    Write("data/stage.txt", "#@.R\n#...\n====\n");
    Write("data/staff.txt", "0,40,100,A\n");
    std::string description;
    for (int n = 1; n <= 10; ++n)
        description += std::to_string(n) + ":\n";
    Write("data/tutorialdescription.txt", description);
    Write("data/recordings/demo.txt", "wait 1\ntap X\nend 10\n");
    Write("data/recordings/tutorial.txt", "wait 1\ntap Z\nend 20\n");
    const auto result = Run({"all", data.string(), (dir / "game").string()});
    ASSERT_EQ(result.status, 0) << result.errors;
    for (const char* name : {"map1.csv", "map2.csv", "staff.dat", "tutorialdescription.strtbl",
                             "emulatedata(2key).dat", "tutorialemulation.dat"})
        EXPECT_TRUE(fs::exists(dir / "game" / "map" / name)) << name;
    EXPECT_EQ(Output("game/map/tutorialemulation.dat"), "3\r\n1,44,1,\r\n2,44,0,\r\n20,44,0,\r\n");
}

struct BadSource {
    const char* kind;    // converter command
    const char* source;  // UTF-8 source text
    const char* message; // expected in the error, after "<file>:"
};

// Deriving from Converter gives each bad case its own fresh directory.
class BadSources : public Converter, public ::testing::WithParamInterface<BadSource> {};

TEST_P(BadSources, StopWithFileLineAndNonZeroExit) {
    const BadSource& bad = GetParam();
    const auto source = Write("source.txt", bad.source);
    std::vector<std::string> args{bad.kind, source, (dir / "out1").string()};
    // Only the stage command takes a second output path.
    if (std::string(bad.kind) == "stage") args.push_back((dir / "out2").string());
    const auto result = Run(args);
    EXPECT_EQ(result.status, 1);
    // A message that starts with a digit follows "path:" as a line number, as in "path:3: ...".
    // One that starts with a space reports no line.
    EXPECT_NE(result.errors.find(source + ":" + bad.message), std::string::npos) << result.errors;
    // A failing conversion must leave neither output file behind.
    EXPECT_FALSE(fs::exists(dir / "out1")) << "a failed conversion left an output behind";
    EXPECT_FALSE(fs::exists(dir / "out2"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadSources,
    ::testing::Values(
        BadSource{"stage", "#@R.\n; note\n#.Q.\n====\n", "3: unknown stage character 'Q' in column 2"},
        BadSource{"stage", "#@R.\n#...\n#....\n====\n", "3: row is 5 cells wide, expected 4"},
        BadSource{"stage", "#@..\n====\n", " no boss start 'R'"},
        BadSource{"stage", "#@R.\n#.@.\n====\n", "2: second hero start"},
        BadSource{"staff", "0,40,100,ok\n10,40,130,a,b\n", "2: a credit text cannot hold a comma"},
        BadSource{"staff", "0,40,100,ok\n10,40,130,\n", "2: empty credit text"},
        BadSource{"staff", "0,40,100,한국어\n", "1: text cannot be encoded in CP932"},
        BadSource{"staff", "0,40,x,ok\n", "1: the y is not a number"},
        BadSource{"staff", "100,40,100,a\n50,40,130,b\n", "2: frames must not decrease"},
        BadSource{"staff", "10800,40,100,late\n", "1: frame must lie within 0..10799"},
        BadSource{"staff", "0,4,1,a\n0,4,2,b\n0,4,3,c\n0,4,4,d\n0,4,5,e\n299,4,6,f\n300,4,7,g\n",
                  "6: five credits are already on screen at frame 299"},
        BadSource{"description", "1: a\n2: b\n", " text 3 is missing"},
        BadSource{"description", "1: a\n1: b\n", "2: text 1 already given on line 1"},
        BadSource{"description", "11: a\n", "1: text number must be 1 to 10"},
        BadSource{"description", "1: 〜\n", "1: text does not survive CP932 unchanged"},
        BadSource{"recording", "press Right\nend 10\n", "1: no press in frame 0"},
        BadSource{"recording", "wait 1\nhold Jump 3\nend 10\n", "2: unknown key \"Jump\""},
        BadSource{"recording", "wait 1\npress X\nend 10\n", "3: key 45 is still held at the end"},
        BadSource{"recording", "wait 9\ntap X\n5,Z,1\nend 20\n",
                  "3: frame 5 lies before the current frame 10"},
        BadSource{"recording", "wait 1\nrelease Z\nend 10\n", "2: key 44 is not held"},
        BadSource{"recording", "wait 1\ntap X\n", " missing \"end FRAME\""},
        BadSource{"recording", "wait 1\ntap X\nend 5\nwait 1\n", "4: nothing may follow \"end\""}),
    [](const ::testing::TestParamInfo<BadSource>& info) {
        // The names, such as "stage0" and "recording21", stay unique because the index always
        // differs.
        return std::string(info.param.kind) + std::to_string(info.index);
    });

TEST_F(Converter, RowLineOverTheGameLimitIsRejectedWithItsSourceLine) {
    // A row of 86 cells, 84 of them crates ("13"), converts to exactly 255 bytes; one more crate in
    // place of an empty cell makes 256.
    const std::string fits = "@R" + std::string(84, 'x') + "\n" + std::string(86, '=') + "\n";
    const auto okSource = Write("ok.txt", fits);
    EXPECT_EQ(Run({"stage", okSource, (dir / "a").string(), (dir / "b").string()}).status, 0);

    const std::string tooLong = "; wide\n@R" + std::string(84, '.') + "\n." + std::string(85, 'x') + "\n" +
                                std::string(86, '=') + "\n";
    const auto badSource = Write("bad.txt", tooLong);
    const auto result = Run({"stage", badSource, (dir / "c").string(), (dir / "d").string()});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.errors.find(badSource + ":3: row converts to a line of 256 bytes"), std::string::npos)
        << result.errors;
    EXPECT_FALSE(fs::exists(dir / "c"));
}

// A missing output directory is not created, so writing fails with exit 1. An unreadable source
// also gives 1, while too few arguments give the usage code 2.
TEST_F(Converter, UnwritableOutputAndMissingSourceFail) {
    const auto source = Write("staff.txt", "0,40,100,ok\n");
    auto result = Run({"staff", source, (dir / "no" / "such" / "dir" / "staff.dat").string()});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.errors.find("staff.dat: cannot open for writing"), std::string::npos) << result.errors;

    result = Run({"staff", (dir / "absent.txt").string(), (dir / "out").string()});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.errors.find("absent.txt: cannot open for reading"), std::string::npos) << result.errors;

    EXPECT_EQ(Run({"stage", source}).status, 2) << "wrong arguments are a usage error";
}

} // namespace
