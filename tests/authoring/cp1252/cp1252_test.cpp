/*
 * Checks the conversion between UTF-8 and Windows code page 1252 in both directions. A table pairs
 * UTF-8 texts with the bytes they must become or with part of the error they must cause, and a
 * loop takes the byte values 1 to 255 to UTF-8 and back.
 */
#include <gtest/gtest.h>

#include <string>

#include "authoring/base/cp1252.h"

TEST(Cp1252, ConvertsFromUtf8)
{
    struct Case {
        const char* name;
        std::string utf8;
        bool ok;
        std::string cp1252;  // on success
        // Null in the rows that succeed; the loop reads it only when ok is false.
        const char* error;   // part of the message on failure
    } cases[] = {
        {"ASCII", "Zibel 42", true, "Zibel 42", nullptr},
        {"Latin-1 letters",
         "\xC3\xA9"
         "cole \xC3\xA0 \xC3\xBF",
         true,
         "\xE9"
         "cole \xE0 \xFF",
         nullptr},
        {"euro and quotes", "\xE2\x82\xAC \xE2\x80\x9C\xE2\x80\x9D \xC5\x93", true,
         "\x80 \x93\x94 \x9C", nullptr},
        {"no-break space", "\xC2\xA0", true, "\xA0", nullptr},
        {"empty", "", true, "", nullptr},
        {"outside the code page", "a\xC4\x89", false, "", "U+0109 (character 2)"},
        {"C1 control", "\xC2\x81", false, "", "U+0081"},
        {"emoji", "\xF0\x9F\x98\x80", false, "", "U+1F600"},
        {"cut sequence", "ab\xC3", false, "", "malformed UTF-8 at byte 2"},
        {"overlong form", "\xC0\xA9", false, "", "malformed"},
        {"stray continuation", "\x80", false, "", "malformed"},
        {"surrogate", "\xED\xA0\x80", false, "", "malformed"},
    };
    for (const Case& c : cases) {
        // A value no row expects, so a failed conversion that touches its output is caught below.
        std::string out = "unchanged";
        std::string error;
        EXPECT_EQ(utf8ToCp1252(c.utf8, &out, &error), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(out, c.cp1252) << c.name;
        } else {
            EXPECT_EQ(out, "unchanged") << c.name;
            EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
        }
    }
}

TEST(Cp1252, EveryAssignedByteRoundTrips)
{
    for (int b = 1; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        const std::string utf8 = cp1252ToUtf8(one);
        // Code page 1252 assigns no character to these five bytes. They come out as U+FFFD, which
        // is EF BF BD in UTF-8, and so cannot make the way back.
        const bool unassigned = b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
        std::string back;
        std::string error;
        if (unassigned) {
            EXPECT_EQ(utf8, "\xEF\xBF\xBD") << b;
            continue;
        }
        ASSERT_TRUE(utf8ToCp1252(utf8, &back, &error)) << b << ": " << error;
        EXPECT_EQ(back, one) << b;
    }
}
