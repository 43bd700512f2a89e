// Data files: line reading at the buffer limit and at the end, Shift-JIS conversion, formatted reads.
#include "platform_test_support.h"

#include <cstring>

namespace {

class Files : public PlatformTesting::PlatformTest {
protected:
    int Open(const std::string& bytes) {
        // The counter gives each call its own name (data1.txt, data2.txt, ...), so a test that
        // opens twice, as the Shift-JIS test does, never rewrites a file whose handle is still
        // open.
        std::string path = dir_.File("data" + std::to_string(++files_) + ".txt");
        PlatformTesting::WriteFile(path, bytes);
        return FileRead_open(path.c_str());
    }

    // Every FileRead_gets result until -1, as (length, text) pairs.
    std::vector<std::pair<int, std::string>> ReadAll(int handle, int bufferSize = 256) {
        std::vector<std::pair<int, std::string>> lines;
        // Sixteen spare bytes past the size given to FileRead_gets are filled with '#', so a write
        // of text or terminator at index bufferSize changes the sentinel and the check below
        // fails.
        std::vector<char> buffer(bufferSize + 16, '#');
        // The guard stops after 1000 calls, so a reader that never returns -1 fails the
        // expectations instead of hanging the test.
        for (int guard = 0; guard < 1000; ++guard) {
            int n = FileRead_gets(buffer.data(), bufferSize, handle);
            EXPECT_EQ(buffer[bufferSize], '#') << "written past the buffer";
            if (n < 0) break;
            // The returned length must equal the C string length, which also shows the text was
            // NUL-terminated inside the buffer.
            EXPECT_EQ(static_cast<std::size_t>(n), std::strlen(buffer.data()));
            lines.emplace_back(n, buffer.data());
        }
        return lines;
    }

    int files_ = 0;
};

using Lines = std::vector<std::pair<int, std::string>>;

TEST_F(Files, LinesComeWithoutTheirLineEnds) {
    struct Case {
        const char* name;
        std::string bytes;
        Lines expected;
    };
    // Only LF or CR LF end a line: a CR as the last byte of the file is dropped, but a CR inside a
    // line stays as text and counts in the length ("a\rb" is 3).
    const Case cases[] = {
        {"LF", "ab\ncd\n", {{2, "ab"}, {2, "cd"}}},
        {"CR LF", "ab\r\ncd\r\n", {{2, "ab"}, {2, "cd"}}},
        {"no final line end", "ab\r\ncd", {{2, "ab"}, {2, "cd"}}},
        {"empty lines", "\r\n\r\nx\r\n", {{0, ""}, {0, ""}, {1, "x"}}},
        {"empty file", "", {}},
        {"only a line end", "\n", {{0, ""}}},
        {"CR at the end", "ab\r", {{2, "ab"}}},
        {"lone CR inside", "a\rb\n", {{3, "a\rb"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int handle = Open(c.bytes);
        ASSERT_GT(handle, 0);
        EXPECT_EQ(ReadAll(handle), c.expected);
        EXPECT_EQ(FileRead_close(handle), 0);
    }
}

TEST_F(Files, LongLinesContinueAtTheNextCall) {
    std::string l255(255, 'a'), l256(256, 'b'), l600(600, 'c');
    int handle = Open(l255 + "\r\n" + l256 + "\r\n" + l600 + "\nend");
    // With a 256-byte buffer at most 255 characters fit before the terminator: the 255-character
    // line comes whole and its CR LF is used up without an empty line after it; the 256-character
    // line comes as 255 then 1; the 600-character one as 255, 255 and 90, since 255 + 255 + 90 =
    // 600.
    EXPECT_EQ(ReadAll(handle), (Lines{{255, l255},
                                      {255, l256.substr(0, 255)},
                                      {1, "b"},
                                      {255, l600.substr(0, 255)},
                                      {255, l600.substr(0, 255)},
                                      {90, l600.substr(0, 90)},
                                      {3, "end"}}));
}

TEST_F(Files, SmallBuffersAreNeverOverrun) {
    int handle = Open("abcdefgh\n");
    // A buffer of 4 holds three characters and the NUL, so "abcdefgh" comes as 3 + 3 + 2 and the
    // newline ends the last part.
    EXPECT_EQ(ReadAll(handle, 4), (Lines{{3, "abc"}, {3, "def"}, {2, "gh"}}));
}

TEST_F(Files, EndOfFileLeavesTheBufferAsItWas) {
    int handle = Open("only\n");
    char buffer[256];
    ASSERT_EQ(FileRead_gets(buffer, 256, handle), 4);
    // Once the data is used up, -1 comes back and the buffer keeps the last line; a second read at
    // the end does the same, and FileRead_eof then reports 1.
    EXPECT_EQ(FileRead_gets(buffer, 256, handle), -1);
    EXPECT_STREQ(buffer, "only");
    EXPECT_EQ(FileRead_gets(buffer, 256, handle), -1);
    EXPECT_STREQ(buffer, "only");
    EXPECT_EQ(FileRead_eof(handle), 1);
}

TEST_F(Files, ShiftJisCharactersAreNotSplitAtTheLimit) {
    const std::string sjis = PlatformTesting::ToShiftJis("あいう"); // six bytes
    int handle = Open("x" + sjis + "\n");
    // Five bytes fit: "x", "あ", "い"; the third character starts the next part.
    Lines lines = ReadAll(handle, 6);
    ASSERT_EQ(lines.size(), 2u);
    // Each Shift-JIS character here is two bytes, so substr(0, 4) is the first two characters and
    // substr(4, 2) the third.
    EXPECT_EQ(lines[0].second, "x" + sjis.substr(0, 4));
    EXPECT_EQ(lines[1].second, sjis.substr(4, 2));
}

TEST_F(Files, ShiftJisFilesConvertToUtf8AfterSetCharSet) {
    const std::string line1 = PlatformTesting::ToShiftJis("スタッフ,王子");
    const std::string line2 = PlatformTesting::ToShiftJis(std::string(100, 'x').append("王国を取り戻す冒険"));
    std::string bytes = line1 + "\r\n" + line2 + "\r\n";
    int raw = Open(bytes);
    EXPECT_EQ(ReadAll(raw)[0].second, line1) << "data files are read as they are by default";
    // The setting takes effect for the file opened after it, so the same bytes read as they are
    // through raw and converted through converted.
    EXPECT_EQ(EXT_FileRead_SetCharSet(DX_FILEREAD_CHARSET_SHIFTJIS), 0);
    int converted = Open(bytes);
    // A buffer of 110 leaves room for 109 bytes: 100 'x' and three characters of three UTF-8 bytes
    // each make exactly 109, so the fourth character goes to the next call.
    Lines lines = ReadAll(converted, 110);
    ASSERT_EQ(lines.size(), 3u);
    // 19 is the UTF-8 length: six characters of three bytes each plus the comma, 6 * 3 + 1.
    EXPECT_EQ(lines[0], (std::pair<int, std::string>{19, "スタッフ,王子"}));
    // The limit applies to the converted text and never cuts a UTF-8 sequence: 100 + 3 characters.
    EXPECT_EQ(lines[1].second, std::string(100, 'x').append("王国を"));
    EXPECT_EQ(lines[2].second, "取り戻す冒険");
    // A charset value the reader does not know is refused with -1.
    EXPECT_EQ(EXT_FileRead_SetCharSet(7), -1);
}

TEST_F(Files, NecAndWaveDashCharactersConvertAsCp932) {
    // 0x8740 is the circled one (an NEC extension) and 0x8160 the wave dash, which CP932 maps to U+FF5E.
    EXT_FileRead_SetCharSet(DX_FILEREAD_CHARSET_SHIFTJIS);
    int handle = Open("\x87\x40\x81\x60\n");
    Lines lines = ReadAll(handle);
    ASSERT_EQ(lines.size(), 1u);
    // Each character comes out as one three-byte UTF-8 sequence.
    EXPECT_EQ(lines[0].second, "\u2460\uFF5E");
}

TEST_F(Files, FormattedReadRunsAcrossLineEnds) {
    // After the header line is read with FileRead_gets, the six "%d," reads must each return 1 and
    // pass over the CR LF line ends between the values.
    int handle = Open("3,2\r\n1,2,3,\r\n4,5,\r\n6,\r\n");
    char line[256];
    ASSERT_GT(FileRead_gets(line, 256, handle), 0);
    int values[6] = {};
    for (int& value : values)
        EXPECT_EQ(FileRead_scanf(handle, "%d,", &value), 1);
    EXPECT_EQ(std::vector<int>(values, values + 6), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    int extra = 0;
    // With only line ends left, a further formatted read gives -1.
    EXPECT_EQ(FileRead_scanf(handle, "%d,", &extra), -1);
}

TEST_F(Files, MissingFilesAndDirectoriesGiveZero) {
    testing::internal::CaptureStderr();
    // A missing file, a directory and a null path each give 0; only the missing file's name is
    // required in the error text.
    EXPECT_EQ(FileRead_open(dir_.File("missing.dat").c_str()), 0);
    EXPECT_EQ(FileRead_open(dir_.Path().c_str()), 0);
    EXPECT_EQ(FileRead_open(nullptr), 0);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("missing.dat"), std::string::npos) << err;
}

TEST_F(Files, InvalidHandlesAreRejected) {
    int handle = Open("a\n");
    ASSERT_EQ(FileRead_close(handle), 0);
    char buffer[8] = "keep";
    int value = 0;
    // The closed handle, 0, -1 and a number never handed out are refused by every call, and gets
    // leaves the buffer as it was.
    for (int h : {-1, 0, handle, 12345}) {
        EXPECT_EQ(FileRead_gets(buffer, 8, h), -1);
        EXPECT_EQ(FileRead_scanf(h, "%d", &value), -1);
        EXPECT_EQ(FileRead_eof(h), -1);
        EXPECT_EQ(FileRead_close(h), -1);
    }
    EXPECT_STREQ(buffer, "keep");
    int other = Open("b\n");
    // An open handle still gives -1 for a zero-size buffer or a null buffer.
    EXPECT_EQ(FileRead_gets(buffer, 0, other), -1);
    EXPECT_EQ(FileRead_gets(nullptr, 8, other), -1);
}

TEST_F(Files, JapanesePathsOpenInTheShiftJisBuild) {
    // Start is run again with the Shift-JIS flavour, so paths reach the readers as Shift-JIS
    // bytes.
    PlatformAutomation::Reset();
    PlatformAutomation::SetHeadless(true);
    PlatformAutomation::SetFlavour({.encoding = PlatformAutomation::TextEncoding::ShiftJis});
    Start();
    std::string name = "投げる.png";
    PlatformTesting::WriteRgbaPng(dir_.File(name), 2, 2, std::vector<std::uint32_t>(4, 0xFFFFFFFF));
    PlatformTesting::WriteFile(dir_.File("けちゃぷ.dat"), "1\n");
    const std::string sjisImage = PlatformTesting::ToShiftJis(dir_.File(name));
    const std::string sjisData = PlatformTesting::ToShiftJis(dir_.File("けちゃぷ.dat"));
    // The encoded file name must sit right after the directory and its separator, so only the name
    // was changed by the conversion.
    EXPECT_EQ(sjisImage.find("\x93\x8A\x82\xB0\x82\xE9"), dir_.Path().size() + 1)
        << "the bytes Brisel passes";
    EXPECT_GT(LoadGraph(sjisImage.c_str()), 0);
    int handle = FileRead_open(sjisData.c_str());
    EXPECT_GT(handle, 0);
    char buffer[16];
    // The data file holds "1\n", so one character is read.
    EXPECT_EQ(FileRead_gets(buffer, 16, handle), 1);
}

} // namespace
