// The platform driven from the test's thread while its own threads run: the workers decode pictures and
// sounds and look fonts up, the streaming thread fills the music's ring and takes in decoded effects, and
// the dummy audio device's callback mixes in real time. Each case runs a seeded program of a fixed
// number of operations, doing at once what the game does one at a time, and checks what must hold
// whatever the threads' timing: a handle is valid or refused, a sound settles to playing or silent, text
// draws, and no file is named twice. Built with ThreadSanitizer (scripts/test) the same cases look for
// data races between those threads.
#include "PngFixtures.h"
#include "platform_test_support.h"
#include "sound/sound_fixtures.h"
#include "text/FontResolver.h"

#include <chrono>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using PlatformTesting::ReadFile;
using PlatformTesting::WriteFile;

constexpr unsigned kSeed = 20261215;
// Polls a millisecond apart before a sound that never settles fails the test: far more than any decode
// and play here takes, under ThreadSanitizer on a busy machine too.
constexpr int kSettlePolls = 60000;

std::string DataPath(const std::string& relative) {
    return std::string(EXB_TEST_DATA_DIR) + "/" + relative;
}

void Pause() {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// How many lines of standard error name path ("exbplatform: <path>: <reason>").
int TimesNamed(const std::string& err, const std::string& path) {
    const std::string line = "exbplatform: " + path + ": ";
    int count = 0;
    for (size_t at = err.find(line); at != std::string::npos; at = err.find(line, at + 1))
        ++count;
    return count;
}

// Every file standard error names, with how often. The paths here hold no ": ".
std::map<std::string, int> NamedFiles(const std::string& err) {
    const std::string prefix = "exbplatform: ";
    std::map<std::string, int> named;
    for (size_t start = 0; start < err.size();) {
        size_t end = err.find('\n', start);
        if (end == std::string::npos) end = err.size();
        const std::string line = err.substr(start, end - start);
        const size_t colon = line.find(": ", prefix.size());
        if (line.rfind(prefix, 0) == 0 && colon != std::string::npos)
            ++named[line.substr(prefix.size(), colon - prefix.size())];
        start = end + 1;
    }
    return named;
}

void ExpectNoFileNamedTwice(const std::string& err) {
    for (const auto& [file, count] : NamedFiles(err))
        EXPECT_EQ(count, 1) << file << " is named " << count << " times in:\n" << err;
}

// Polls until CheckSoundMem answers expected: the decode, the streaming thread and the device each take
// their time.
testing::AssertionResult SettlesTo(int handle, int expected) {
    int last = 0;
    for (int poll = 0; poll < kSettlePolls; ++poll) {
        last = CheckSoundMem(handle);
        if (last == expected) return testing::AssertionSuccess();
        Pause();
    }
    return testing::AssertionFailure() << "sound " << handle << " still answers " << last;
}

// Polls until `outcome` holds, a millisecond apart, for what only a worker's result can bring about.
testing::AssertionResult Eventually(const std::function<bool()>& outcome, const char* what) {
    for (int poll = 0; poll < kSettlePolls; ++poll) {
        if (outcome()) return testing::AssertionSuccess();
        Pause();
    }
    return testing::AssertionFailure() << "never: " << what;
}

// Whether anything but the black background shows in the region.
bool AnyLit(int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (PlatformAutomation::ReadPixel(x, y) != 0) return true;
        }
    }
    return false;
}

// Clears the back buffer and draws a line of text in the current font: it must come out.
void ExpectTextDraws(const char* context) {
    ClearDrawScreen();
    EXPECT_EQ(DrawString(8, 8, "あいうABC", GetColor(255, 255, 255)), 0) << context;
    EXPECT_TRUE(AnyLit(8, 8, 200, 64)) << "no text drawn, " << context;
    EXPECT_GT(GetDrawStringWidth("ABC", 3), 0) << context;
}

// Pictures of the game, decoded on the workers.
const char* const kGamePictures[] = {"graphics/kabegami.png",       "graphics/kagu.png",
                                     "graphics/title_font.png",     "graphics/gameover_font.png",
                                     "graphics/gameclear_font.png", "graphics/1gou.png",
                                     "graphics/2gou.png",           "graphics/3gou.png"};

class Concurrency : public PlatformTesting::PlatformTest {
protected:
    // Headless and unpaced, with the real sound path: no capture, so the device and the streaming thread
    // run.
    void SetUp() override {
        PlatformTest::SetUp();
        testing::internal::CaptureStderr();
        capturing_ = true;
    }

    void TearDown() override {
        if (capturing_) testing::internal::GetCapturedStderr();
        PlatformTest::TearDown();
    }

    // Ends the platform, so that every thread that names files has stopped, and returns what standard
    // error got.
    std::string End() {
        EXPECT_EQ(DxLib_End(), 0);
        capturing_ = false;
        return testing::internal::GetCapturedStderr();
    }

    // bytes under a name of their own: each load of a bad file names it once.
    std::string Fresh(const std::string& name, const std::string& bytes) {
        const std::string path = dir_.File(std::to_string(++files_) + "-" + name);
        WriteFile(path, bytes);
        return path;
    }

    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }
    bool Chance(int percent) { return Pick(100) < percent; }
    template <class T, std::size_t N> const T& PickFrom(const T (&items)[N]) {
        return items[Pick(static_cast<int>(N))];
    }

    // A tenth of a second of a tone: it plays to its end quickly.
    std::string ShortOgg() {
        const std::string path = dir_.File("tone.ogg");
        EXPECT_TRUE(SoundFixtures::WriteOgg(path, 44100, 2, SoundFixtures::Sine(44100, 2, 440, 4410)));
        return ReadFile(path);
    }

    std::mt19937 random_{kSeed};
    bool capturing_ = false;
    int files_ = 0;
};

// Effects are loaded and played at once, again and again, while their decodes run on the workers: a
// good one plays to its end, one damaged past its headers stays silent and is named when its decode
// ends, one that is no sound is refused.
TEST_F(Concurrency, LoadsAndPlaysBeforeTheDecodeEnds) {
    enum class Kind { Plays, Damaged, Refused };
    struct Source {
        Kind kind;
        std::string name;
        std::string bytes;
    };
    const std::string tone = ShortOgg();
    std::vector<int16_t> wavSamples(4410 * 2, 1000);
    ASSERT_TRUE(SoundFixtures::WriteWav(dir_.File("tone.wav"), 44100, 2, 16, wavSamples));
    const Source sources[] = {
        {Kind::Plays, "tone.ogg", tone},
        {Kind::Plays, "tone.wav", ReadFile(dir_.File("tone.wav"))},
        {Kind::Plays, "jump01.ogg", ReadFile(DataPath("music/SE/jump01.ogg"))},
        {Kind::Plays, "throw.ogg", ReadFile(DataPath("music/SE/throw.ogg"))},
        {Kind::Damaged, "damaged.ogg", SoundFixtures::OggDamagedPastHeaders(tone)},
        {Kind::Refused, "not-a-sound.ogg", std::string(4096, 'x')},
    };
    struct Loaded {
        Kind kind;
        std::string path;
        int handle;
        bool looped;
    };
    std::vector<Loaded> loaded;
    for (int i = 0; i < 40; ++i) {
        const Source& source = PickFrom(sources);
        const std::string path = Fresh(source.name, source.bytes);
        const int handle = LoadSoundMem(path.c_str());
        const bool looped = source.kind == Kind::Plays && Chance(20);
        loaded.push_back({source.kind, path, handle, looped});
        if (source.kind == Kind::Refused) {
            EXPECT_EQ(handle, -1) << path;
            EXPECT_EQ(PlaySoundMem(handle, DX_PLAYTYPE_BACK), -1);
            EXPECT_EQ(CheckSoundMem(handle), -1);
            continue;
        }
        ASSERT_GT(handle, 0) << path;
        const int plays = 1 + Pick(3);
        for (int play = 0; play < plays; ++play) {
            const int type = looped ? DX_PLAYTYPE_LOOP : (Chance(50) ? DX_PLAYTYPE_BACK : DX_PLAYTYPE_NORMAL);
            EXPECT_EQ(PlaySoundMem(handle, type, Chance(70) ? TRUE : FALSE), 0) << path;
        }
        // A looped play sounds, or waits for its samples, until it is stopped.
        if (looped) {
            EXPECT_EQ(CheckSoundMem(handle), 1) << path;
        }
        if (Chance(30)) ScreenFlip();
    }
    for (const Loaded& sound : loaded) {
        if (sound.kind == Kind::Refused) continue;
        if (sound.looped) {
            EXPECT_EQ(CheckSoundMem(sound.handle), 1) << sound.path;
            EXPECT_EQ(StopSoundMem(sound.handle), 0);
        }
        EXPECT_TRUE(SettlesTo(sound.handle, 0)) << sound.path;
    }
    const std::string err = End();
    for (const Loaded& sound : loaded)
        EXPECT_EQ(TimesNamed(err, sound.path), sound.kind == Kind::Plays ? 0 : 1) << sound.path << " in:\n"
                                                                                  << err;
    ExpectNoFileNamedTwice(err);
}

// The streaming thread checks each decoding effect for plays waiting on it while the game thread stops
// the effect: the stage's music loaded as an effect decodes for a long while, then turns out too long
// to hold and stays silent.
TEST_F(Concurrency, StoppedAgainAndAgainWhileItDecodes) {
    const std::string path = Fresh("stage.ogg", ReadFile(DataPath("music/Advance of Prince-Red=Check.ogg")));
    const int effect = LoadSoundMem(path.c_str());
    ASSERT_GT(effect, 0);
    ASSERT_EQ(PlaySoundMem(effect, DX_PLAYTYPE_LOOP), 0);
    for (int i = 0; i < 300; ++i) {
        EXPECT_EQ(StopSoundMem(effect), 0);
        EXPECT_EQ(CheckSoundMem(effect), 0);
        Pause();
    }
    // Once its decode is taken in, a play finds nothing to sound.
    EXPECT_TRUE(Eventually(
        [effect] {
            PlaySoundMem(effect, DX_PLAYTYPE_BACK);
            const bool silent = CheckSoundMem(effect) == 0;
            StopSoundMem(effect);
            return silent;
        },
        "the decode's end"));
    const std::string err = End();
    EXPECT_EQ(TimesNamed(err, path), 1) << err;
    EXPECT_NE(err.find("too long"), std::string::npos) << err;
}

// Effects that decode for a while are played, stopped, changed and released in a random order, one by
// one and all at once; a released handle is refused from then on.
TEST_F(Concurrency, StopsAndReleasesWhileDecoding) {
    const std::string tone = ShortOgg();
    const std::string title = ReadFile(DataPath("music/title.ogg"));
    std::vector<int> live, released;
    auto load = [&] {
        const bool isLong = Chance(60);
        const std::string path = Fresh(isLong ? "title.ogg" : "tone.ogg", isLong ? title : tone);
        const int handle = LoadSoundMem(path.c_str());
        ASSERT_GT(handle, 0) << path;
        live.push_back(handle);
    };
    for (int i = 0; i < 6; ++i)
        load();
    for (int op = 0; op < 250 && !HasFatalFailure(); ++op) {
        const int choice = Pick(100);
        if (live.empty() || choice < 10) {
            load();
            continue;
        }
        const size_t index = static_cast<size_t>(Pick(static_cast<int>(live.size())));
        const int handle = live[index];
        if (choice < 40) {
            // A looped play counts as sounding at once, whether its samples are in or not.
            EXPECT_EQ(PlaySoundMem(handle, DX_PLAYTYPE_LOOP, Chance(50) ? TRUE : FALSE), 0);
            EXPECT_EQ(CheckSoundMem(handle), 1);
        } else if (choice < 60) {
            EXPECT_EQ(StopSoundMem(handle), 0);
            EXPECT_EQ(CheckSoundMem(handle), 0);
        } else if (choice < 75) {
            EXPECT_EQ(ChangeVolumeSoundMem(Pick(256), handle), 0);
            EXPECT_EQ(ChangePanSoundMem(Pick(511) - 255, handle), 0);
        } else if (choice < 90) {
            EXPECT_EQ(DeleteSoundMem(handle), 0);
            released.push_back(handle);
            live.erase(live.begin() + static_cast<long>(index));
        } else if (choice < 93) {
            EXPECT_EQ(InitSoundMem(), 0);
            released.insert(released.end(), live.begin(), live.end());
            live.clear();
        } else {
            Pause();
        }
        if (!released.empty()) {
            const int gone = released[static_cast<size_t>(Pick(static_cast<int>(released.size())))];
            EXPECT_EQ(PlaySoundMem(gone, DX_PLAYTYPE_BACK), -1);
            EXPECT_EQ(CheckSoundMem(gone), -1);
            EXPECT_EQ(StopSoundMem(gone), -1);
        }
    }
    for (int handle : live) {
        EXPECT_EQ(StopSoundMem(handle), 0);
        EXPECT_TRUE(SettlesTo(handle, 0));
    }
    const std::string err = End();
    EXPECT_TRUE(NamedFiles(err).empty()) << err;
}

// Streamed music is played from the top again and again, stopped, played on and given a loop start
// while the streaming thread fills its ring and the callback reads it; music damaged past its headers
// refuses its plays once its opening has been tried, and is named once.
TEST_F(Concurrency, StreamedMusicRestarts) {
    const std::string tone = ShortOgg();
    SetCreateSoundDataType(DX_SOUNDDATATYPE_FILE);
    struct Music {
        std::string path;
        int handle;
        bool damaged;
    };
    std::vector<Music> music;
    const std::string title = ReadFile(DataPath("music/title.ogg"));
    const std::string damaged = SoundFixtures::OggDamagedPastHeaders(tone);
    const std::pair<const char*, const std::string*> pieces[] = {{"title.ogg", &title},
                                                                 {"tone.ogg", &tone},
                                                                 {"damaged.ogg", &damaged},
                                                                 {"title.ogg", &title},
                                                                 {"damaged.ogg", &damaged}};
    for (const auto& [name, bytes] : pieces) {
        const std::string path = Fresh(name, *bytes);
        const int handle = LoadSoundMem(path.c_str());
        ASSERT_GT(handle, 0) << path;
        music.push_back({path, handle, bytes == &damaged});
    }
    const std::string refused = Fresh("refused.ogg", "OggS but nothing more");
    EXPECT_EQ(LoadSoundMem(refused.c_str()), -1);

    for (int op = 0; op < 300; ++op) {
        Music& piece = music[static_cast<size_t>(Pick(static_cast<int>(music.size())))];
        const int choice = Pick(100);
        if (choice < 40) {
            const int result = PlaySoundMem(piece.handle, DX_PLAYTYPE_LOOP, TRUE);
            if (piece.damaged) {
                EXPECT_TRUE(result == 0 || result == -1) << result;
            } else {
                EXPECT_EQ(result, 0);
                EXPECT_EQ(CheckSoundMem(piece.handle), 1) << piece.path;
            }
        } else if (choice < 55) {
            // Played on where it sounds already; else from the top, once.
            const int result = PlaySoundMem(piece.handle, DX_PLAYTYPE_BACK, FALSE);
            EXPECT_TRUE(result == 0 || (piece.damaged && result == -1)) << result;
        } else if (choice < 75) {
            EXPECT_EQ(StopSoundMem(piece.handle), 0);
            EXPECT_EQ(CheckSoundMem(piece.handle), 0);
        } else if (choice < 85) {
            EXPECT_EQ(SetLoopSamplePosSoundMem(Pick(4000), piece.handle), 0);
        } else if (choice < 95) {
            EXPECT_EQ(ChangeVolumeSoundMem(Pick(256), piece.handle), 0);
        } else {
            Pause();
        }
    }
    for (const Music& piece : music) {
        if (piece.damaged) {
            // Once its opening has been tried, a play is refused at once.
            EXPECT_TRUE(Eventually([&piece] { return PlaySoundMem(piece.handle, DX_PLAYTYPE_LOOP) == -1; },
                                   "a refused play"))
                << piece.path;
            EXPECT_TRUE(SettlesTo(piece.handle, 0)) << piece.path;
            continue;
        }
        // Looped from the top it sounds until stopped; the short one then plays through to its end.
        EXPECT_EQ(PlaySoundMem(piece.handle, DX_PLAYTYPE_LOOP, TRUE), 0);
        EXPECT_EQ(CheckSoundMem(piece.handle), 1) << piece.path;
        EXPECT_EQ(StopSoundMem(piece.handle), 0);
        EXPECT_EQ(CheckSoundMem(piece.handle), 0) << piece.path;
    }
    const Music& shortPiece = music[1];
    EXPECT_EQ(PlaySoundMem(shortPiece.handle, DX_PLAYTYPE_BACK, TRUE), 0);
    EXPECT_TRUE(SettlesTo(shortPiece.handle, 0));
    const std::string err = End();
    for (const Music& piece : music)
        EXPECT_EQ(TimesNamed(err, piece.path), piece.damaged ? 1 : 0) << piece.path << " in:\n" << err;
    EXPECT_EQ(TimesNamed(err, refused), 1) << err;
    ExpectNoFileNamedTwice(err);
}

// Families named one after another, each looked up on a worker while the one before may still be
// under way, with sizes and types changed between them: whatever was chosen last, text draws.
TEST_F(Concurrency, FontChangesInARow) {
    ASSERT_EQ(EXT_MapFontFileToName(Platform::kFallbackFontPath, "Mapped Family", 3, 0, 1.0, 1.0), 0);
    const char* const families[] = {"MotoyaLCedar", "MS ゴシック", "DejaVu Sans", "No Such Family", "",
                                    "Mapped Family"};
    for (int op = 0; op < 120; ++op) {
        const int choice = Pick(100);
        if (choice < 50) {
            EXPECT_EQ(ChangeFont(PickFrom(families)), 0);
        } else if (choice < 60) {
            EXPECT_EQ(ChangeFontType(Chance(50) ? DX_FONTTYPE_NORMAL : DX_FONTTYPE_EDGE), 0);
        } else if (choice < 70) {
            EXPECT_EQ(SetFontSize(12 + Pick(20)), 0);
        } else if (choice < 90) {
            ExpectTextDraws(("after operation " + std::to_string(op)).c_str());
        } else {
            ScreenFlip();
        }
    }
    ExpectTextDraws("at the end");
    ExpectNoFileNamedTwice(End());
}

// Pictures are loaded, drawn, deleted and all released by window-mode switches and InitGraph while
// their decodes run: a live handle draws its picture, a released one is refused, a picture whose image
// data is damaged is named once when its decode is taken up, and never if released before.
TEST_F(Concurrency, WindowModeSwitchesAndInitGraph) {
    constexpr std::uint32_t kColours[] = {0xC02010, 0x20C010, 0x1020C0, 0xC0C0C0};
    enum class Kind { Solid, Game, Damaged };
    struct Picture {
        int handle;
        Kind kind;
        std::uint32_t colour;
        std::string path;
    };
    std::vector<Picture> live;
    std::vector<int> released;
    std::map<std::string, bool> damagedTakenUp; // path -> drawn (and so found damaged) while live
    std::vector<std::string> refused;
    auto releaseAll = [&] {
        for (const Picture& picture : live)
            released.push_back(picture.handle);
        live.clear();
    };
    for (int op = 0; op < 220 && !HasFatalFailure(); ++op) {
        const int choice = Pick(100);
        if (choice < 25) {
            const int kind = Pick(10);
            if (kind < 5) {
                const std::uint32_t colour = PickFrom(kColours);
                const std::string path = dir_.File("solid" + std::to_string(++files_) + ".png");
                PlatformTesting::WriteRgbaPng(path, 16, 16,
                                              std::vector<std::uint32_t>(256, 0xFF000000u | colour));
                live.push_back({LoadGraph(path.c_str()), Kind::Solid, colour, path});
            } else if (kind < 8) {
                const char* game = PickFrom(kGamePictures);
                live.push_back({LoadGraph(DataPath(game).c_str()), Kind::Game, 0, game});
            } else if (kind < 9) {
                const std::string path =
                    Fresh("damaged.png", PngFixtures::PngClaiming(16, 16, std::string(64, '\xff')));
                live.push_back({LoadGraph(path.c_str()), Kind::Damaged, 0, path});
                damagedTakenUp.emplace(path, false);
            } else {
                const std::string path = Fresh("refused.png", "not a picture at all");
                EXPECT_EQ(LoadGraph(path.c_str()), -1);
                refused.push_back(path);
                continue;
            }
            EXPECT_GT(live.back().handle, 0) << live.back().path;
        } else if (choice < 32) {
            int pieces[3] = {};
            ASSERT_EQ(LoadDivGraph(DataPath("graphics/1gou.png").c_str(), 3, 3, 1, 64, 64, pieces), 0);
            for (int piece : pieces) {
                EXPECT_GT(piece, 0);
                live.push_back({piece, Kind::Game, 0, "graphics/1gou.png"});
            }
        } else if (choice < 60 && !live.empty()) {
            const size_t index = static_cast<size_t>(Pick(static_cast<int>(live.size())));
            const Picture picture = live[index];
            ClearDrawScreen();
            const int result = DrawGraph(100, 100, picture.handle, FALSE);
            if (picture.kind == Kind::Damaged) {
                // Its decode fails: the handle behaves as a released one from now on.
                EXPECT_EQ(result, -1) << picture.path;
                damagedTakenUp[picture.path] = true;
                released.push_back(picture.handle);
                live.erase(live.begin() + static_cast<long>(index));
            } else {
                EXPECT_EQ(result, 0) << picture.path;
                if (picture.kind == Kind::Solid) {
                    EXPECT_COLOUR(PlatformAutomation::ReadPixel(108, 108), picture.colour);
                }
            }
        } else if (choice < 68 && !live.empty()) {
            const size_t index = static_cast<size_t>(Pick(static_cast<int>(live.size())));
            EXPECT_EQ(DeleteGraph(live[index].handle), 0);
            released.push_back(live[index].handle);
            live.erase(live.begin() + static_cast<long>(index));
        } else if (choice < 74) {
            EXPECT_EQ(ChangeWindowMode(Chance(50) ? TRUE : FALSE), 0);
            releaseAll();
        } else if (choice < 78) {
            EXPECT_EQ(InitGraph(), 0);
            releaseAll();
        } else {
            // Flips make the textures of finished decodes in light frames; a damaged one is found there.
            EXPECT_EQ(ScreenFlip(), 0);
        }
        if (!released.empty()) {
            const int gone = released[static_cast<size_t>(Pick(static_cast<int>(released.size())))];
            EXPECT_EQ(DrawGraph(0, 0, gone, FALSE), -1);
        }
    }
    // Whatever is live draws, but for the damaged pictures, which are found out now if not before.
    for (const Picture& picture : live) {
        const bool damaged = picture.kind == Kind::Damaged;
        EXPECT_EQ(DrawGraph(0, 0, picture.handle, FALSE), damaged ? -1 : 0) << picture.path;
        if (damaged) damagedTakenUp[picture.path] = true;
    }
    const std::string err = End();
    for (const auto& [path, takenUp] : damagedTakenUp) {
        if (takenUp) {
            EXPECT_EQ(TimesNamed(err, path), 1) << path << " in:\n" << err;
        }
    }
    for (const std::string& path : refused)
        EXPECT_EQ(TimesNamed(err, path), 1) << path << " in:\n" << err;
    ExpectNoFileNamedTwice(err);
}

// DxLib_End while the workers are busy with pictures and two font lookups queue behind them, then
// DxLib_Init again: a lookup begun before the end must not outlive it into the next start.
TEST_F(Concurrency, RestartsWhileFontLookupsQueueBehindDecodes) {
    ASSERT_EQ(DxLib_End(), 0);
    for (int round = 0; round < 20; ++round) {
        ASSERT_EQ(DxLib_Init(), 0) << round;
        for (const char* picture : kGamePictures)
            EXPECT_GT(LoadGraph(DataPath(picture).c_str()), 0) << picture;
        EXPECT_EQ(ChangeFont("MotoyaLCedar"), 0);
        EXPECT_EQ(ChangeFont("MS ゴシック"), 0);
        ASSERT_EQ(DxLib_End(), 0) << round;
    }
    ASSERT_EQ(DxLib_Init(), 0);
    ExpectTextDraws("after the restarts");
    ExpectNoFileNamedTwice(End());
}

// Restarts with everything in flight: effects decoding and playing, music streaming, pictures
// decoding, a font being looked up. After each start the platform works as after the first.
TEST_F(Concurrency, RestartsWithEverythingInFlight) {
    const std::string tone = ShortOgg();
    const std::string title = ReadFile(DataPath("music/title.ogg"));
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        if (round > 0) {
            ASSERT_EQ(DxLib_Init(), 0);
        }
        ExpectTextDraws("after a start");
        const int ops = 10 + Pick(20);
        for (int op = 0; op < ops; ++op) {
            const int choice = Pick(100);
            if (choice < 25) {
                const bool isLong = Chance(50);
                const int effect = LoadSoundMem(Fresh("effect.ogg", isLong ? title : tone).c_str());
                ASSERT_GT(effect, 0);
                EXPECT_EQ(PlaySoundMem(effect, Chance(50) ? DX_PLAYTYPE_LOOP : DX_PLAYTYPE_BACK), 0);
            } else if (choice < 40) {
                SetCreateSoundDataType(DX_SOUNDDATATYPE_FILE);
                const int music = LoadSoundMem(Fresh("music.ogg", title).c_str());
                SetCreateSoundDataType(DX_SOUNDDATATYPE_MEMNOPRESS);
                ASSERT_GT(music, 0);
                EXPECT_EQ(PlaySoundMem(music, DX_PLAYTYPE_LOOP), 0);
                EXPECT_EQ(CheckSoundMem(music), 1);
            } else if (choice < 75) {
                EXPECT_GT(LoadGraph(DataPath(PickFrom(kGamePictures)).c_str()), 0);
            } else if (choice < 90) {
                EXPECT_EQ(ChangeFont(Chance(50) ? "MotoyaLCedar" : "DejaVu Sans"), 0);
            } else {
                EXPECT_EQ(ScreenFlip(), 0);
            }
        }
        ASSERT_EQ(DxLib_End(), 0);
    }
    ASSERT_EQ(DxLib_Init(), 0);
    ExpectTextDraws("after the last start");
    ExpectNoFileNamedTwice(End());
}

} // namespace
