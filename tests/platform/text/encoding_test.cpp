// Shift-JIS conversion and the quoting of texts in the trace.
#include "platform_test_support.h"

#include "support/Trace.h"
#include "text/Encoding.h"
#include "text/TextConvert.h"

namespace {

TEST(Encoding, Cp932ConvertsToUtf8) {
    struct Case {
        const char* utf8;
        const char* cp932;
    };
    // Each pair is checked both ways: the platform's conversion to UTF-8 and the test helper's
    // conversion back. The two tables must therefore agree, and the empty case must stay empty in
    // both directions.
    for (const Case& c :
         {Case{"ABC", "ABC"}, Case{"初期化中", "\x8F\x89\x8A\xFA\x89\xBB\x92\x86"}, Case{"ｹ", "\xB9"},
          Case{"ソ", "\x83\x5C"}, Case{"①", "\x87\x40"}, Case{"～", "\x81\x60"}, Case{"", ""}}) {
        std::string out;
        Platform::Cp932ToUtf8(c.cp932, out);
        EXPECT_EQ(out, c.utf8);
        EXPECT_EQ(PlatformTesting::ToShiftJis(c.utf8), c.cp932) << "the tests' own Shift-JIS agrees";
    }
}

TEST(Encoding, BrokenShiftJisBecomesQuestionMarksAndGoesOn) {
    std::string out;
    Platform::Cp932ToUtf8("A\x82", out); // a lead byte cut off at the end
    EXPECT_EQ(out, "A?");
    // The same out is reused, and the expected "?Z" shows that each conversion replaces out rather
    // than appending to it.
    Platform::Cp932ToUtf8("\xA0Z", out); // not a CP932 byte
    EXPECT_EQ(out, "?Z");
}

// "a" takes one byte and each of the two other characters takes three, so boundaries fall at 1, 4
// and 7. A limit between them rounds down: 3 gives 1 and 6 gives 4.
TEST(Encoding, Utf8PrefixesNeverCutACharacter) {
    std::string utf8 = "aあい";
    EXPECT_EQ(Platform::Utf8PrefixLength(utf8, 3), 1u);
    EXPECT_EQ(Platform::Utf8PrefixLength(utf8, 4), 4u);
    EXPECT_EQ(Platform::Utf8PrefixLength(utf8, 6), 4u);
    EXPECT_EQ(Platform::Utf8PrefixLength(utf8, 7), 7u);
}

TEST(Encoding, GameTextsFollowTheFlavoursEncoding) {
    // Under the default flavour, game texts pass through byte for byte. After the switch, the same
    // bytes are converted, and so are file system paths. The closing Reset keeps the switched
    // flavour out of later tests.
    PlatformAutomation::Reset();
    EXPECT_EQ(Platform::GameTextToUtf8("\x8F\x89"), "\x8F\x89") << "the tests link BriselSub's flavour";
    PlatformAutomation::SetFlavour({.encoding = PlatformAutomation::TextEncoding::ShiftJis});
    EXPECT_EQ(Platform::GameTextToUtf8("\x8F\x89"), "初");
    EXPECT_EQ(Platform::PathForFileSystem("map/\x8F\x89.dat"), "map/初.dat");
    // TraceQuote wraps the text in double quotes and escapes a quote, a backslash and a newline as
    // backslash sequences.
    EXPECT_EQ(Platform::TraceQuote("a\"b\\c\nd"), "\"a\\\"b\\\\c\\nd\"");
    PlatformAutomation::Reset();
}

} // namespace
