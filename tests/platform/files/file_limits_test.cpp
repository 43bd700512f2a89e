// Hostile data files: whatever sits where a data file should be, every reader returns at once,
// refuses it with one line naming it, and never reads or allocates without a bound.
#include "platform_test_support.h"

#include "files/Files.h"
#include "graphics/PngCodec.h"
#include "PngFixtures.h"
#include "sound/BackgroundDecode.h"
#include "sound/OggDecoder.h"
#include "sound/sound_fixtures.h"
#include "sound/sound_test_support.h"
#include "sound/SoundSystem.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using Platform::DecodeAll;
using Platform::DecodedSamples;
using Platform::kMaxMemoryFrames;
using Platform::OggDecoder;
using PngFixtures::DeflatedZeros;
using PngFixtures::PngClaiming;

int CountLines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// A sparse file of the given size: as large as a reader's limit allows, without the disk space.
void WriteSparse(const std::string& path, off_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("OggS", file); // a sound file by its first bytes, so the size is what refuses it
    std::fclose(file);
    ASSERT_EQ(truncate(path.c_str(), size), 0);
}

class FileLimits : public PlatformTesting::PlatformTest {};

struct Reader {
    const char* name;
    // True when the reader accepted the file (and the handle was released again).
    std::function<bool(const std::string&)> accepts;
};

bool LoadsAsSound(const std::string& path, int type) {
    SetCreateSoundDataType(type);
    const int handle = LoadSoundMem(path.c_str());
    if (handle != -1) DeleteSoundMem(handle);
    return handle != -1;
}

const Reader kReaders[] = {
    {"FileRead_open",
     [](const std::string& path) {
         const int handle = FileRead_open(path.c_str());
         if (handle != 0) FileRead_close(handle);
         return handle != 0;
     }},
    {"LoadGraph",
     [](const std::string& path) {
         const int handle = LoadGraph(path.c_str());
         if (handle != -1) DeleteGraph(handle);
         return handle != -1;
     }},
    {"LoadSoundMem in memory",
     [](const std::string& path) { return LoadsAsSound(path, DX_SOUNDDATATYPE_MEMNOPRESS); }},
    {"LoadSoundMem streamed",
     [](const std::string& path) { return LoadsAsSound(path, DX_SOUNDDATATYPE_FILE); }},
};

// A FIFO with no writer would block an ordinary open for ever, and a device would be read without end.
TEST_F(FileLimits, EveryReaderRefusesWhatIsNotARegularFileAtOnce) {
    const std::string fifo = dir_.File("stage fifo.csv");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string zero = dir_.File("zero link.png");
    ASSERT_EQ(symlink("/dev/zero", zero.c_str()), 0);
    const std::string folder = dir_.File("folder.ogg");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    for (const std::string& path : {fifo, zero, folder}) {
        for (const Reader& reader : kReaders) {
            testing::internal::CaptureStderr();
            EXPECT_FALSE(reader.accepts(path)) << reader.name << " " << path;
            const std::string err = testing::internal::GetCapturedStderr();
            EXPECT_EQ(CountLines(err), 1) << reader.name << ": " << err;
            EXPECT_NE(err.find(path), std::string::npos) << reader.name << ": " << err;
            EXPECT_NE(err.find("not a regular file"), std::string::npos) << reader.name << ": " << err;
        }
    }
}

TEST_F(FileLimits, FilesOverTheirReadersLimitAreRefusedUnread) {
    struct Case {
        const char* reader;
        std::uint64_t limit;
    };
    const Case cases[] = {
        {"FileRead_open", Platform::kMaxTextFileBytes},
        {"LoadGraph", Platform::kMaxImageFileBytes},
        {"LoadSoundMem in memory", Platform::kMaxOggFileBytes},
        {"LoadSoundMem streamed", Platform::kMaxOggFileBytes},
    };
    for (const Case& c : cases) {
        const Reader& reader = *std::find_if(std::begin(kReaders), std::end(kReaders), [&c](const Reader& r) {
            return std::string(r.name) == c.reader;
        });
        const std::string path = dir_.File("huge.dat");
        WriteSparse(path, static_cast<off_t>(c.limit + 1));
        testing::internal::CaptureStderr();
        EXPECT_FALSE(reader.accepts(path)) << c.reader;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(CountLines(err), 1) << c.reader << ": " << err;
        EXPECT_NE(err.find("larger than the limit"), std::string::npos) << c.reader << ": " << err;

        // At the limit itself the size is no reason to refuse.
        WriteSparse(path, static_cast<off_t>(c.limit));
        testing::internal::CaptureStderr();
        reader.accepts(path);
        const std::string atLimit = testing::internal::GetCapturedStderr();
        EXPECT_EQ(atLimit.find("larger than the limit"), std::string::npos) << c.reader << ": " << atLimit;
    }
}

// Whole files as the picture and font readers take them: every byte, and nothing over the limit.
void ExpectWholeFilesRead(const std::string& path) {
    constexpr std::uint64_t kLimit = std::uint64_t{2} << 20;
    for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{100000}, std::size_t{300} << 10,
                             std::size_t{1536} << 10, std::size_t{kLimit}, std::size_t{kLimit + 1}}) {
        SCOPED_TRACE(size);
        std::vector<std::uint8_t> written(size);
        for (std::size_t i = 0; i < size; ++i)
            written[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
        std::FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        const std::size_t wrote = size > 0 ? std::fwrite(written.data(), 1, size, file) : 0;
        std::fclose(file);
        ASSERT_EQ(wrote, size);
        std::vector<std::uint8_t> bytes;
        std::string reason;
        const bool read = Platform::ReadWholeFile(path, kLimit, "a test file", bytes, reason);
        if (size > kLimit) {
            EXPECT_FALSE(read);
            EXPECT_NE(reason.find("larger than the limit"), std::string::npos) << reason;
            continue;
        }
        ASSERT_TRUE(read) << reason;
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), written.begin(), written.end()));
    }
}

TEST_F(FileLimits, WholeFilesAreReadByteForByteUpToTheLimit) {
    ExpectWholeFilesRead(dir_.File("whole.dat"));
}

TEST_F(FileLimits, ImagesClaimingMoreThanTheLimitAreRefusedFromTheirHeader) {
    struct Case {
        std::uint32_t width, height;
        bool loads;
    };
    const Case cases[] = {
        {4096, 2, true}, {2, 4096, true}, {4097, 2, false}, {2, 4097, false}, {8192, 8192, false},
    };
    for (const Case& c : cases) {
        // The whole body where it is small; the header alone must refuse the huge claim.
        const std::size_t raw = static_cast<std::size_t>(c.height) * (1 + 4 * std::size_t{c.width});
        const std::string body = DeflatedZeros(std::min<std::size_t>(raw, 1 << 20));
        const std::string path = dir_.File("claim.png");
        PlatformTesting::WriteFile(path, PngClaiming(c.width, c.height, body));
        testing::internal::CaptureStderr();
        const int handle = LoadGraph(path.c_str());
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(handle != -1, c.loads) << c.width << " x " << c.height << ": " << err;
        if (!c.loads) {
            EXPECT_NE(err.find("larger than 4096 x 4096"), std::string::npos) << err;
        } else if (handle != -1) {
            EXPECT_EQ(DrawGraph(0, 0, handle, TRUE), 0) << c.width << " x " << c.height;
        }
    }
}

// A few bytes claiming a large picture must not cost the picture's memory before failing.
TEST_F(FileLimits, ImageDataTooShortToFillItsPictureIsRefusedBeforeDecoding) {
    const std::string tiny = PngClaiming(4096, 4096, DeflatedZeros(1000));
    int width = 0, height = 0;
    std::string reason;
    const auto* data = reinterpret_cast<const std::uint8_t*>(tiny.data());
    EXPECT_FALSE(Platform::ReadPngHeader(data, tiny.size(), &width, &height, reason));
    EXPECT_NE(reason.find("too short"), std::string::npos) << reason;
    Platform::DecodedImage image;
    reason.clear();
    EXPECT_FALSE(Platform::DecodePngMemory(data, tiny.size(), image, reason));
    EXPECT_NE(reason.find("too short"), std::string::npos) << reason;
    EXPECT_FALSE(image.pixels);

    const std::string path = dir_.File("tiny claim.png");
    PlatformTesting::WriteFile(path, tiny);
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadGraph(path.c_str()), -1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(CountLines(err), 1) << err;
    EXPECT_NE(err.find("tiny claim.png"), std::string::npos) << err;

    // A body that can fill the picture (however well it compresses) is decoded.
    const std::string full = PngClaiming(512, 512, DeflatedZeros(512 * (1 + 4 * 512)));
    EXPECT_TRUE(Platform::DecodePngMemory(reinterpret_cast<const std::uint8_t*>(full.data()), full.size(),
                                          image, reason))
        << reason;
    EXPECT_EQ(image.width, 512);
}

class SoundLimits : public ::testing::Test {
protected:
    // Waits for a decode's end, polled 10 ms apart: far longer than any of these decodes takes, under the
    // sanitizers on a busy machine too.
    static constexpr int kDecodePolls = 6000;
    void SetUp() override { Platform::SoundSystem::InitializeForPull(44100); }
    void TearDown() override { PlatformAutomation::Reset(); }
    static std::vector<int16_t> Pull(int frames) {
        std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
        Platform::SoundSystem::Pull(out.data(), frames);
        return out;
    }
    exbtest::TempDir dir;
};

// An hour of silence compresses to little; decoded whole it would take gigabytes. An effect longer
// than the cap is named when its decoding passes it, and stays silent; music may be long.
TEST_F(SoundLimits, AnOggLongerThanTheCapIsNamedAndSilentInMemoryButStreams) {
    // Mono at 8 kHz: just over the cap in frames, quick to encode.
    const std::string path = dir.File("long silence.ogg");
    ASSERT_TRUE(SoundFixtures::WriteOgg(
        path, 8000, 1, std::vector<float>(static_cast<size_t>(kMaxMemoryFrames) + 8000, 0.0f)));
    testing::internal::CaptureStderr();
    const int effect = LoadSoundMem(path.c_str());
    ASSERT_GT(effect, 0);
    ASSERT_EQ(PlaySoundMem(effect, DX_PLAYTYPE_BACK, 1), 0);
    std::string err;
    for (int i = 0; i < kDecodePolls && err.find("too long") == std::string::npos; ++i) {
        Pull(64);
        usleep(10000);
        err += testing::internal::GetCapturedStderr();
        testing::internal::CaptureStderr();
    }
    Pull(64);
    err += testing::internal::GetCapturedStderr();
    EXPECT_EQ(CountLines(err), 1) << err;
    EXPECT_NE(err.find("long silence.ogg"), std::string::npos) << err;
    EXPECT_NE(err.find("too long"), std::string::npos) << err;
    EXPECT_EQ(CheckSoundMem(effect), 0);

    SetCreateSoundDataType(DX_SOUNDDATATYPE_FILE);
    testing::internal::CaptureStderr();
    const int music = LoadSoundMem(path.c_str());
    err = testing::internal::GetCapturedStderr();
    EXPECT_GT(music, 0);
    EXPECT_EQ(err, "");
}

// The cap counts what is decoded: a short effect cut from a long stream, whose last position lies
// past the cap, is held in memory.
TEST_F(SoundLimits, AnEffectCutFromALongStreamIsHeldByWhatItDecodes) {
    const std::string path = dir.File("late.ogg");
    ASSERT_TRUE(SoundFixtures::WriteOgg(path, 8000, 1, SoundFixtures::Sine(8000, 1, 400, 4000)));
    ASSERT_TRUE(SoundFixtures::WriteBytes(
        path, SoundFixtures::OggWithGranuleOffset(SoundFixtures::ReadBytes(path), kMaxMemoryFrames)));
    testing::internal::CaptureStderr();
    const int effect = LoadSoundMem(path.c_str());
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_GT(effect, 0) << err;
    EXPECT_EQ(err, "");
    ASSERT_EQ(PlaySoundMem(effect, DX_PLAYTYPE_BACK, 1), 0);
    const std::vector<int16_t> out = Pull(1000);
    EXPECT_GT(*std::max_element(out.begin(), out.end()), 8000);
}

TEST_F(SoundLimits, AWavIsHeldInMemoryUpToTheCapAndNoFurther) {
    const std::string path = dir.File("long.wav");
    for (const int64_t frames : {kMaxMemoryFrames, kMaxMemoryFrames + 1}) {
        // 8-bit mono: the smallest file for the most frames.
        ASSERT_TRUE(
            SoundFixtures::WriteWav(path, 8000, 1, 8, std::vector<int16_t>(static_cast<size_t>(frames), 0)));
        testing::internal::CaptureStderr();
        const int handle = LoadSoundMem(path.c_str());
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(handle > 0, frames == kMaxMemoryFrames) << frames << ": " << err;
        EXPECT_EQ(err.find("too long") != std::string::npos, frames > kMaxMemoryFrames) << err;
        DeleteSoundMem(handle);
    }
}

// The decoding keeps to the cap, whatever the file holds.
TEST_F(SoundLimits, DecodingStopsAtTheCapWhateverTheFileStates) {
    const std::string path = dir.File("tone.ogg");
    ASSERT_TRUE(SoundFixtures::WriteOgg(path, 44100, 2, SoundFixtures::Sine(44100, 2, 440, 20000)));
    struct Case {
        int64_t cap;
        int64_t frames;
        bool fails;
    };
    for (const Case& c : {Case{20000, 20000, false}, Case{19999, 0, true}, Case{1000, 0, true}}) {
        std::string reason;
        std::unique_ptr<OggDecoder> decoder = OpenOggDecoder(path, OggDecoder::Access::Sequential, reason);
        ASSERT_TRUE(decoder) << reason;
        const DecodedSamples decoded = DecodeAll(*decoder, nullptr, c.cap);
        EXPECT_EQ(decoded.frames, c.frames) << c.cap;
        EXPECT_EQ(decoded.samples.size(), static_cast<size_t>(c.frames) * 2) << c.cap;
        EXPECT_EQ(!decoded.failure.empty(), c.fails) << c.cap << ": " << decoded.failure;
    }
}

// A play that comes while the samples are still decoding is kept, sounds, and a damaged file past
// its headers is named once however often it is played.
TEST_F(SoundLimits, PlaysBeforeTheSamplesAreInSoundAndDamageIsNamedOnce) {
    const std::string good = dir.File("tone.ogg");
    ASSERT_TRUE(SoundFixtures::WriteOgg(good, 44100, 2, SoundFixtures::Sine(44100, 2, 440, 44100 * 3)));
    const int tone = LoadSoundMem(good.c_str());
    ASSERT_GT(tone, 0);
    ASSERT_EQ(PlaySoundMem(tone, DX_PLAYTYPE_BACK, 1), 0);
    EXPECT_EQ(CheckSoundMem(tone), 1);
    std::vector<int16_t> out = Pull(2048);
    EXPECT_GT(*std::max_element(out.begin(), out.end()), 8000);

    const std::string damaged = dir.File("damaged effect.ogg");
    ASSERT_TRUE(SoundFixtures::WriteBytes(
        damaged, SoundFixtures::OggDamagedPastHeaders(SoundFixtures::ReadBytes(good))));
    testing::internal::CaptureStderr();
    const int effect = LoadSoundMem(damaged.c_str());
    ASSERT_GT(effect, 0) << "its headers are sound";
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(PlaySoundMem(effect, DX_PLAYTYPE_BACK, 1), 0);
        Pull(256);
    }
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(CountLines(err), 1) << err;
    EXPECT_NE(err.find("damaged effect.ogg"), std::string::npos) << err;
    EXPECT_EQ(CheckSoundMem(effect), 0) << "nothing came before the damage";

    // Named when its decoding ends, even if it is never played.
    const std::string unplayed = dir.File("never played.ogg");
    ASSERT_TRUE(SoundFixtures::WriteBytes(unplayed, SoundFixtures::ReadBytes(damaged)));
    testing::internal::CaptureStderr();
    ASSERT_GT(LoadSoundMem(unplayed.c_str()), 0);
    for (int i = 0; i < kDecodePolls && err.find("never played.ogg") == std::string::npos; ++i) {
        Pull(64);
        usleep(10000);
        err = testing::internal::GetCapturedStderr();
        testing::internal::CaptureStderr();
    }
    const std::string rest = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("never played.ogg"), std::string::npos) << err;
    EXPECT_EQ(rest, "");
}

// Music damaged past its headers loads at once (its trial decode runs on a worker), is named once,
// whether played or not, and stays silent.
TEST_F(SoundLimits, StreamDamagedPastItsHeadersIsNamedOnceAndSilent) {
    const std::string good = dir.File("tone.ogg");
    ASSERT_TRUE(SoundFixtures::WriteOgg(good, 44100, 2, SoundFixtures::Sine(44100, 2, 440, 44100 * 3)));
    const std::string damaged = SoundFixtures::OggDamagedPastHeaders(SoundFixtures::ReadBytes(good));
    SetCreateSoundDataType(DX_SOUNDDATATYPE_FILE);
    for (const bool playAtOnce : {true, false}) {
        const std::string path = dir.File(playAtOnce ? "played music.ogg" : "idle music.ogg");
        ASSERT_TRUE(SoundFixtures::WriteBytes(path, damaged));
        testing::internal::CaptureStderr();
        const int music = LoadSoundMem(path.c_str());
        ASSERT_GT(music, 0) << "its headers are sound";
        std::string err;
        if (playAtOnce) {
            for (int i = 0; i < 3; ++i)
                PlaySoundMem(music, DX_PLAYTYPE_LOOP, 1);
            const std::vector<int16_t> out = Pull(4096);
            EXPECT_EQ(*std::max_element(out.begin(), out.end()), 0) << "nothing came before the damage";
            EXPECT_EQ(CheckSoundMem(music), 0);
            err = testing::internal::GetCapturedStderr();
        } else {
            for (int i = 0; i < kDecodePolls && err.find("idle music.ogg") == std::string::npos; ++i) {
                Pull(64);
                usleep(10000);
                err += testing::internal::GetCapturedStderr();
                testing::internal::CaptureStderr();
            }
            Pull(64);
            err += testing::internal::GetCapturedStderr();
        }
        EXPECT_EQ(CountLines(err), 1) << err;
        EXPECT_NE(err.find(playAtOnce ? "played music.ogg" : "idle music.ogg"), std::string::npos) << err;
    }
}

} // namespace
