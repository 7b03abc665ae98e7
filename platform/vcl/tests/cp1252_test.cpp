/*
 * Checks both directions of the conversion between code page 1252 byte strings and QString: known
 * pairs, a round trip of the byte values, and characters the code page lacks, which turn into
 * question marks.
 */
#include "platform/vcl/cp1252.h"

#include <gtest/gtest.h>

TEST(Cp1252, SpanishLettersAndTheHighControlsMapToUnicode) {
    struct Case {
        std::string bytes;
        char16_t code;
    };
    const Case cases[] = {
        {"\xF3", u'\u00F3'}, {"\xD1", u'\u00D1'}, {"\xBF", u'\u00BF'}, {"\xE1", u'\u00E1'},
        {"\x80", u'\u20AC'}, {"\x85", u'\u2026'}, {"\x9F", u'\u0178'}, {"\x81", u'\u0081'},
        {"A", u'A'},
    };
    for (const Case& c : cases) {
        const QString text = AnsiToQString(c.bytes);
        ASSERT_EQ(text.size(), 1) << c.bytes;
        EXPECT_EQ(text[0].unicode(), c.code) << c.bytes;
        EXPECT_EQ(QStringToAnsi(text), c.bytes);
    }
}

TEST(Cp1252, EveryByteSurvivesARoundTrip) {
    std::string all;
    // Starts at 1, so the zero byte is left out and the string holds 255 bytes.
    for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
    EXPECT_EQ(QStringToAnsi(AnsiToQString(all)), all);
}

TEST(Cp1252, CharactersOutsideTheCodePageBecomeOneQuestionMarkEach) {
    EXPECT_EQ(QStringToAnsi(QString::fromUtf8("a\u0416b")), "a?b");
    // This character takes two UTF-16 units, yet the pair gives one question mark.
    EXPECT_EQ(QStringToAnsi(QString::fromUtf8("x\U0001F600y")), "x?y");
    EXPECT_EQ(QStringToAnsi(QString(QChar(0xD800))), "?");  // a lone surrogate
}
