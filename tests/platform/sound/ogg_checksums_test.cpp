// The sound fuzz target's checksum repair: pages a mutation changed must be taken by libvorbisfile again.
#include "../../fuzz/OggChecksums.h"
#include "TempDir.h"
#include "sound_fixtures.h"

#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <string>

namespace {

using SoundFixtures::OggPageStart;

std::string Repaired(std::string bytes) {
    fuzz::RepairOggChecksums(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
    return bytes;
}

class OggChecksumsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string path = dir.File("stereo.ogg");
        ASSERT_TRUE(SoundFixtures::WriteOgg(path, 44100, 2, SoundFixtures::Sine(44100, 2, 440, 11025)));
        ogg = SoundFixtures::ReadBytes(path);
        // The two header pages, then audio.
        ASSERT_NE(OggPageStart(ogg, 2), std::string::npos);
    }

    // The channel count libvorbisfile opens the bytes with, 0 when it refuses them.
    int OpenedChannels(const std::string& bytes) {
        const std::string path = dir.File("opened.ogg");
        if (!SoundFixtures::WriteBytes(path, bytes)) return -1;
        OggVorbis_File vf;
        if (ov_fopen(path.c_str(), &vf) != 0) return 0;
        const int channels = ov_info(&vf, -1)->channels;
        ov_clear(&vf);
        return channels;
    }

    exbtest::TempDir dir;
    std::string ogg;
};

TEST_F(OggChecksumsTest, PagesLiboggWroteKeepTheirChecksums) {
    EXPECT_EQ(Repaired(ogg), ogg);
}

TEST_F(OggChecksumsTest, AChangedHeaderPageIsTakenAgainOnceRepaired) {
    // A byte libvorbisfile does not check: the nominal bitrate, and the comment header's vendor string.
    const size_t commentPage = OggPageStart(ogg, 1);
    const size_t vendor = commentPage + 27 + static_cast<unsigned char>(ogg[commentPage + 26]) + 11;
    for (size_t at : {size_t{28 + 20}, vendor}) {
        SCOPED_TRACE(at);
        std::string damaged = ogg;
        damaged[at] = static_cast<char>(damaged[at] ^ 0x20);
        EXPECT_EQ(OpenedChannels(damaged), 0);

        const std::string repaired = Repaired(damaged);
        EXPECT_EQ(OpenedChannels(repaired), 2);
        // Only that page's checksum moved.
        const size_t page = at < commentPage ? 0 : commentPage;
        size_t differing = 0;
        for (size_t i = 0; i < repaired.size(); ++i) {
            if (repaired[i] == damaged[i]) continue;
            ++differing;
            EXPECT_TRUE(i >= page + 22 && i < page + 26) << i;
        }
        EXPECT_GT(differing, 0u);
    }
}

TEST_F(OggChecksumsTest, BytesWithoutAWholePageAreLeftAlone) {
    const std::string wav =
        std::string("RIFF\x24\x00\x00\x00WAVEfmt \x10\x00\x00\x00", 20) + std::string(40, '\x01');
    std::string otherVersion = ogg.substr(0, OggPageStart(ogg, 1));
    otherVersion[4] = 1;
    const std::string cases[] = {
        "",
        wav,
        // A segment table longer than the bytes that follow.
        std::string("OggS") + std::string(22, '\0') + "\xff" + std::string(30, '\0'),
        ogg.substr(0, OggPageStart(ogg, 1) - 1), // the first page cut by one byte
        otherVersion,
    };
    for (const std::string& bytes : cases) {
        EXPECT_EQ(Repaired(bytes), bytes) << bytes.size();
    }
}

TEST_F(OggChecksumsTest, PagesAfterBytesThatAreNoPageAreFound) {
    // Bytes that start like a page (of another version), as a mutation may leave them, then the file
    // with its first page changed.
    const std::string garbage("xOggS\x01y", 7);
    std::string changed = ogg;
    changed[28 + 20] ^= 0x20;
    const std::string repaired = Repaired(garbage + changed);
    EXPECT_EQ(repaired, garbage + Repaired(changed));
    EXPECT_NE(Repaired(changed), changed);
    EXPECT_EQ(OpenedChannels(repaired), 2);
}

} // namespace
