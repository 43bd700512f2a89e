// Damaged Ogg Vorbis files made from one of the game's own effects: each is refused at load or loads,
// is named at most once on standard error, and plays or stays silent, as an effect and as music.
#include "sound_test_support.h"

#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>

namespace {

using SoundFixtures::OggPageStart;
using SoundFixtures::OggWithPagePosition;

// What a load of the file does, and what comes of playing it.
enum class Outcome {
    Refused,     // -1 from the load, the file named once
    Plays,       // sound comes, nothing is named
    Silent,      // nothing sounds and nothing is named: there is no sound in the file
    PlaysNamed,  // what comes before the damage sounds, and the file is named once
    SilentNamed, // nothing sounds, the file is named once
};

struct DamagedOggCase {
    const char* name;
    // From the real file's bytes.
    std::string (*make)(const std::string& real);
    Outcome effect;
    Outcome music;
};

constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

std::string ReadFileUnder(const char* folder, const char* relative) {
    return SoundFixtures::ReadBytes((std::filesystem::path(folder) / relative).string());
}

// The base file: two pages of headers, then three audio pages (the last ends the stream).
std::string RealOgg() {
    return ReadFileUnder(EXB_TEST_DATA_DIR, "music/SE/end.ogg");
}

// Three links, the last with a setup header that cannot be read: opened as music (seekable),
// libvorbisfile 1.3.7 loses that link's headers, tens of kilobytes, each time.
std::string ChainWithADamagedLastLink(const std::string& ogg) {
    return ogg + ReadFileUnder(EXB_TEST_DATA_DIR, "music/SE/jump01.ogg") +
           SoundFixtures::OggDamagedSetup(ReadFileUnder(EXB_TEST_DATA_DIR, "music/SE/throw.ogg"));
}

int PageCount(const std::string& ogg) {
    int pages = 0;
    while (OggPageStart(ogg, pages) != std::string::npos)
        ++pages;
    return pages;
}

std::string LastPageAt(const std::string& ogg, int64_t position) {
    return OggWithPagePosition(ogg, PageCount(ogg) - 1, position);
}

int CountMentions(const std::string& text, const std::string& name) {
    int count = 0;
    for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1))
        ++count;
    return count;
}

class DamagedOggTest : public SoundTest, public ::testing::WithParamInterface<DamagedOggCase> {
protected:
    // Loads the file as the given type, plays it and pulls three seconds of the mix, through its end
    // and, for music, the loop back to its start (a pull waits for the decoding that a play needs):
    // whether the load took it, whether anything sounded, and what was written on standard error.
    struct Result {
        bool loaded = false;
        bool heard = false;
        std::string errors;
    };

    Result LoadAndPlay(const std::string& path, int type) {
        Result result;
        SetCreateSoundDataType(type);
        testing::internal::CaptureStderr();
        const int handle = LoadSoundMem(path.c_str(), 3, -1);
        result.loaded = handle > 0;
        if (result.loaded) {
            PlaySoundMem(handle, type == DX_SOUNDDATATYPE_FILE ? DX_PLAYTYPE_LOOP : DX_PLAYTYPE_BACK, 1);
            for (int i = 0; i < 130; ++i) {
                const std::vector<int16_t> out = Pull(1024);
                result.heard =
                    result.heard || std::any_of(out.begin(), out.end(), [](int16_t v) { return v != 0; });
            }
            DeleteSoundMem(handle);
        }
        result.errors = testing::internal::GetCapturedStderr();
        return result;
    }
};

TEST_P(DamagedOggTest, LoadsOrIsRefusedCleanlyAndIsNamedAtMostOnce) {
    const std::string real = RealOgg();
    ASSERT_GT(PageCount(real), 4) << "no game data at " << EXB_TEST_DATA_DIR;
    const DamagedOggCase& c = GetParam();
    const std::string name = std::string(c.name) + ".ogg";
    const std::string path = dir.File(name);
    ASSERT_TRUE(SoundFixtures::WriteBytes(path, c.make(real)));
    for (const int type : {DX_SOUNDDATATYPE_MEMNOPRESS, DX_SOUNDDATATYPE_FILE}) {
        SCOPED_TRACE(type == DX_SOUNDDATATYPE_FILE ? "music" : "effect");
        const Outcome expected = type == DX_SOUNDDATATYPE_FILE ? c.music : c.effect;
        const Result result = LoadAndPlay(path, type);
        EXPECT_EQ(result.loaded, expected != Outcome::Refused) << result.errors;
        EXPECT_EQ(result.heard, expected == Outcome::Plays || expected == Outcome::PlaysNamed)
            << result.errors;
        const bool named = expected == Outcome::Refused || expected == Outcome::PlaysNamed ||
                           expected == Outcome::SilentNamed;
        EXPECT_EQ(CountMentions(result.errors, name), named ? 1 : 0) << result.errors;
        EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), named ? 1 : 0)
            << result.errors;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedOggTest,
    ::testing::Values(
        DamagedOggCase{"Intact", [](const std::string& ogg) { return ogg; }, Outcome::Plays, Outcome::Plays},
        DamagedOggCase{"FirstAudioPageAtTheLowestPosition",
                       [](const std::string& ogg) { return OggWithPagePosition(ogg, 2, kMin); },
                       Outcome::Plays, Outcome::Plays},
        DamagedOggCase{"LastPageAtTheHighestPosition",
                       [](const std::string& ogg) { return LastPageAt(ogg, kMax); }, Outcome::Plays,
                       Outcome::Plays},
        DamagedOggCase{"LastPageAtTheLowestPosition",
                       [](const std::string& ogg) { return LastPageAt(ogg, kMin); }, Outcome::Plays,
                       Outcome::Plays},
        DamagedOggCase{
            "FirstAtTheHighestLastAtTheLowest",
            [](const std::string& ogg) { return LastPageAt(OggWithPagePosition(ogg, 2, kMax), kMin); },
            Outcome::Plays, Outcome::Plays},
        DamagedOggCase{"PositionsGoBackwards",
                       [](const std::string& ogg) {
                           const int last = PageCount(ogg) - 1;
                           std::string out = ogg;
                           for (int page = 2; page <= last; ++page)
                               out = OggWithPagePosition(out, page, int64_t{100000} - 1000 * page);
                           return out;
                       },
                       Outcome::Plays, Outcome::Plays},
        DamagedOggCase{"Chained",
                       [](const std::string& ogg) {
                           return ogg + ReadFileUnder(EXB_TEST_DATA_DIR, "music/SE/jump01.ogg");
                       },
                       Outcome::Plays, Outcome::Plays},
        DamagedOggCase{"ChainedWithADamagedLastLink", ChainWithADamagedLastLink, Outcome::PlaysNamed,
                       Outcome::SilentNamed},
        DamagedOggCase{"ChainedToItself", [](const std::string& ogg) { return ogg + ogg; }, Outcome::Plays,
                       Outcome::Plays},
        // Like a WAV file without samples: a silent sound, not an error.
        DamagedOggCase{"CutAfterItsHeaders",
                       [](const std::string& ogg) { return ogg.substr(0, OggPageStart(ogg, 2)); },
                       Outcome::Silent, Outcome::Silent},
        DamagedOggCase{"SetupHeaderDamaged", SoundFixtures::OggDamagedSetup, Outcome::Refused,
                       Outcome::Refused},
        DamagedOggCase{"LongPageLikeTail",
                       [](const std::string& ogg) {
                           // Page headers every 28 bytes, none whole: 96 KB of candidates to reject.
                           std::string page("OggS\0\0", 6);
                           page += std::string(20, '\x01');
                           page += std::string("\x01\x10", 2);
                           std::string out = ogg;
                           while (out.size() < ogg.size() + (96 << 10))
                               out += page;
                           return out;
                       },
                       Outcome::Plays, Outcome::Plays},
        // Pages of several streams crossed over: libvorbisfile's open of such a file once leaked.
        DamagedOggCase{"StreamsCrossedOver",
                       [](const std::string&) {
                           return ReadFileUnder(EXB_TEST_SOURCE_DIR,
                                                "fuzz/corpus/fuzz_sound_file/streams-crossed-over.ogg");
                       },
                       Outcome::SilentNamed, Outcome::SilentNamed},
        // Found by fuzzing too: decoded on after its first error, libvorbis divides by zero.
        DamagedOggCase{"DecodedOnAfterAnError",
                       [](const std::string&) {
                           return ReadFileUnder(EXB_TEST_SOURCE_DIR,
                                                "fuzz/corpus/fuzz_sound_file/decoded-on-after-an-error.ogg");
                       },
                       Outcome::SilentNamed, Outcome::SilentNamed}),
    [](const ::testing::TestParamInfo<DamagedOggCase>& info) { return std::string(info.param.name); });

// libvorbisfile loses what it read of a chained file's links when a later link fails as it searches
// a seekable file (fixed upstream, not in Debian 12's 1.3.7). Loaded as music again and again, the
// heap grows by no more than that; loaded as an effect, read from start to end, which searches
// nothing, it loses nothing.
TEST_F(SoundTest, ADamagedChainCostsMusicNoMoreThanLibvorbisfilesLossAndEffectsNothing) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator holds freed memory back";
#endif
    const std::string path = dir.File("chain.ogg");
    ASSERT_TRUE(SoundFixtures::WriteBytes(path, ChainWithADamagedLastLink(RealOgg())));
    constexpr long kLoads = 500;
    // The workers' heaps and caches move by some kilobytes whatever is loaded.
    constexpr long kSlack = 512 << 10;
    for (const int type : {DX_SOUNDDATATYPE_MEMNOPRESS, DX_SOUNDDATATYPE_FILE}) {
        SCOPED_TRACE(type == DX_SOUNDDATATYPE_FILE ? "music" : "effect");
        SetCreateSoundDataType(type);
        auto loadAndPlay = [&path] {
            testing::internal::CaptureStderr();
            const int handle = LoadSoundMem(path.c_str(), 3, -1);
            PlaySoundMem(handle, DX_PLAYTYPE_BACK, 1);
            Pull(1024);
            DeleteSoundMem(handle);
            return testing::internal::GetCapturedStderr().find("chain.ogg") != std::string::npos;
        };
        // The first loads settle what the heap keeps for later ones.
        for (int i = 0; i < 20; ++i)
            loadAndPlay();
        const size_t before = mallinfo2().uordblks;
        int named = 0;
        for (int i = 0; i < kLoads; ++i)
            named += loadAndPlay();
        const long grown = static_cast<long>(mallinfo2().uordblks) - static_cast<long>(before);
        EXPECT_EQ(named, kLoads) << "named at every load";
        // Music: what libvorbisfile loses, about 37 KB a load, and no more.
        EXPECT_LT(grown, (type == DX_SOUNDDATATYPE_FILE ? 64L << 10 : 0) * kLoads + kSlack)
            << grown << " bytes";
    }
}

} // namespace
