#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "judge/text_compare.h"

namespace {

// Fills a 260-byte text buffer.
void setText(char (&buffer)[kTextSize], const char* text)
{
    std::memset(buffer, 0x5A, sizeof buffer);  // stale bytes behind the terminator must not matter
    copyText(buffer, text);
}

EditDistanceTable table;

struct InPlaceRow {
    const char* in;
    const char* want;
};

// Runs an in-place operation over each row's text in a 260-byte buffer.
template <std::size_t N>
void expectInPlace(const InPlaceRow (&rows)[N], void (*operation)(char*))
{
    for (const InPlaceRow& row : rows) {
        char buffer[kTextSize];
        setText(buffer, row.in);
        operation(buffer);
        EXPECT_STREQ(buffer, row.want) << "in '" << row.in << "'";
    }
}

}  // namespace

TEST(TrimSpaces, RemovesOnlyByte32AtBothEnds)
{
    const InPlaceRow rows[] = {
        {"   ", ""},
        {"  a b  ", "a b"},
        {"\tab", "\tab"},  // a tab is not a space
        {"\xA0"
         "ab\xA0",
         "\xA0"
         "ab\xA0"},        // nor is the non-breaking space 160
        {"a  b", "a  b"},  // inner spaces are not merged
        {" x", "x"},
        {"x ", "x"},
        {"", ""},
    };
    expectInPlace(rows, trimSpaces);
}

TEST(FoldToUpper, NumericRuleOverCp1252)
{
    const InPlaceRow rows[] = {
        // "école ÿ ÷ œ" -> "ÉCOLE ß × œ"
        {"\xE9"
         "cole \xFF \xF7 \x9C",
         "\xC9"
         "COLE \xDF \xD7 \x9C"},
        {"\x9A\x9E", "\x9A\x9E"},  // š and ž stay
        {"azAZ09{`", "AZAZ09{`"},
        {"\xE0\xFE", "\xC0\xDE"},          // à..þ -> À..Þ
        {"\xC0\xDF\xBF", "\xC0\xDF\xBF"},  // capitals and bytes below 224 stay
    };
    expectInPlace(rows, foldToUpper);
}

TEST(EditDistance, Levenshtein)
{
    struct {
        const char* a;
        const char* b;
        int want;
    } rows[] = {
        {"CHAT", "CHAT", 0},
        {"ABCD", "ABDC", 2},  // a transposition costs two
        {"", "ABC", 3},
        {"ABC", "", 3},
        {"CH\xC2TEAU", "CHATEAU", 1},
        {"KITTEN", "SITTING", 3},
        {"A", "B", 1},
        {"\xE9", "\xC9", 1},  // bytes are compared exactly
    };
    for (const auto& row : rows)
        EXPECT_EQ(editDistance(row.a, row.b, table), row.want) << row.a << " / " << row.b;
}

TEST(EditDistance, LongestTextsUseTheWholeTable)
{
    const std::string a(259, 'A');
    std::string b(259, 'B');
    EXPECT_EQ(editDistance(a.c_str(), b.c_str(), table), 259);
    b = a;
    b[0] = 'B';
    b[258] = 'B';
    EXPECT_EQ(editDistance(a.c_str(), b.c_str(), table), 2);
    // Anything past 259 bytes is never looked at.
    const std::string longer(300, 'A');
    EXPECT_EQ(editDistance(longer.c_str(), a.c_str(), table), 0);
}

TEST(SortBytes, SignedAscending)
{
    const InPlaceRow rows[] = {
        {"DCBA", "ABCD"},
        {"A\xC9"
         "B",
         "\xC9"
         "AB"},  // bytes 128-255 are negative and sort first
        {"\xFF\x80", "\x80\xFF"},
        {"Z", "Z"},
        {"", ""},
        {"B A", " AB"},
    };
    expectInPlace(rows, sortBytes);
}

TEST(SameLetters, SameBytesSameCounts)
{
    struct {
        const char* a;
        const char* b;
        bool want;
    } rows[] = {
        {"ABDC", "ABCD", true},
        {"ABC", "ABCC", false},
        {"LA MER", "LAMER", false},  // the space counts like a letter
        {"L'A-1", "1-A'L", true},
        {"\xC9T\xC9", "T\xC9\xC9", true},
        {"", "", true},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(sameLetters(row.a, row.b, table), row.want) << row.a << " / " << row.b;
    }
    const char a[] = "DCBA";
    const char b[] = "ABCD";
    sameLetters(a, b, table);
    EXPECT_STREQ(a, "DCBA") << "the inputs are not sorted in place";
}

TEST(ContainmentTest, ResultsAndTheBufferExchange)
{
    struct {
        const char* first;
        const char* second;
        int want;
        const char* firstAfter;
        const char* secondAfter;
    } rows[] = {
        {"PARIS", "PARIS SUD", 2, "PARIS", "PARIS SUD"},
        {"PARIS SUD", "PARIS", -2, "PARIS", "PARIS SUD"},  // exchanged, and it stays
        {"AAAB", "AAB", 0, "AAB", "AAAB"},                 // the run AA|A breaks, AAB is missed
        {"AB", "AAB", 2, "AB", "AAB"},
        {"SUD", "PARIS SUD", 2, "SUD", "PARIS SUD"},
        {"CHAT", "CHAT", 2, "CHAT", "CHAT"},  // equal length: identical
        {"CHAT", "CHAS", 0, "CHAT", "CHAS"},
        {"XYZ", "PARIS", 0, "XYZ", "PARIS"},
        {"RISK", "PARIS", 0, "RISK", "PARIS"},  // the long text ends mid-run
        {"", "ABC", 1, "", "ABC"},
        {"ABC", "", -1, "", "ABC"},
    };
    for (const auto& row : rows) {
        char first[kTextSize];
        char second[kTextSize];
        setText(first, row.first);
        setText(second, row.second);
        EXPECT_EQ(containmentTest(first, second), row.want) << row.first << " / " << row.second;
        EXPECT_STREQ(first, row.firstAfter) << row.first << " / " << row.second;
        EXPECT_STREQ(second, row.secondAfter) << row.first << " / " << row.second;
    }
}

TEST(CountWords, SeparatorsPlusOne)
{
    struct {
        const char* in;
        int want;
    } rows[] = {
        {"", 1},
        {"aujourd'hui", 2},
        {"aujourd!'hui", 1},  // the byte after '!' is skipped
        {"a-b c", 3},
        {"ab!", 1},  // a final '!' ends the walk at the terminator
        {"A  B", 3},
        {" A ", 3},
        {"!!a b", 2},  // the first '!' hides the second, which then hides nothing
        {"a!!b c", 2},
    };
    for (const auto& row : rows)
        EXPECT_EQ(countWords(row.in), row.want) << "'" << row.in << "'";
}
