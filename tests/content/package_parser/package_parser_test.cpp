/*
 * Runs readField, parsePackage, parseBuiltInBlock and parseRewardCodes over tables of hand-made
 * bytes and compares the result code, the end position or fault offset, and the texts and numbers
 * left in a QuizState. Input passes through ExactBytes before it reaches a parser, so the length
 * argument matches the heap block. Cases that need a record build a new one, which lets
 * expectUntouched compare a refused package with the construction defaults. After a success the
 * list of question nodes is walked as well as questionCount being read, because the two are
 * separate pieces of state that have to agree.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "content/package_parser.h"
#include "tests/support/package_bytes.h"

namespace {

// An exact-size heap copy, so that a read one byte too far is caught by ASan.
struct ExactBytes {
    std::unique_ptr<unsigned char[]> data;
    int length;
    // keep cuts the copy to its first bytes: keep 3 of 10 bytes gives length 3. The default npos
    // is larger than the size, so the whole vector is copied.
    explicit ExactBytes(const std::vector<unsigned char>& bytes,
                        std::size_t keep = std::string::npos)
        : length(static_cast<int>(keep < bytes.size() ? keep : bytes.size()))
    {
        // An empty input still allocates one byte and hands over a non-null pointer with length 0.
        // The copy is skipped then, since data() of an empty vector may be null.
        data.reset(new unsigned char[length > 0 ? length : 1]);
        if (length > 0)
            std::memcpy(data.get(), bytes.data(), static_cast<std::size_t>(length));
    }
};

// Follows the next links instead of relying on questionCount, so a list shorter or longer than the
// count shows up. The chain has to end in null, or the loop would not stop.
int nodeCount(QuizState& state)
{
    int n = 0;
    for (QuestionNode* node = state.questions.first; node != nullptr; node = node->next)
        ++n;
    return n;
}

// The record as a fresh construction leaves it: what a refused package must not have touched.
void expectUntouched(QuizState& state, const std::string& note)
{
    EXPECT_STREQ(state.title, "nom du zibel") << note;
    EXPECT_STREQ(state.author, " createur") << note;
    // The default count is 2 although the list is empty. The cut-package loop also uses two
    // questions, so there a partial write shows in the title, the slot count (2 in the package, 1
    // here), the hint mode (3) or the node count, not in this line.
    EXPECT_EQ(state.questionCount, 2) << note;
    EXPECT_EQ(state.kind, 0) << note;
    EXPECT_EQ(state.slotsPerQuestion, 1) << note;
    EXPECT_EQ(state.hintMode, 0) << note;
    EXPECT_EQ(state.accentRed, 90) << note;
    EXPECT_EQ(nodeCount(state), 0) << note;
    EXPECT_EQ(state.rewardCodes[0][0], '\0') << note;
    EXPECT_EQ(state.linkText[0], '\0') << note;
}

}  // namespace

// On success the position ends one past the separator. On failure neither the position nor the
// target may change, so the start of the failed text is still known.
TEST(ReadField, CopiesUpToTheSeparatorAndMovesPastIt)
{
    // The target size includes the terminator: 259 bytes plus a zero fill a kTextSize buffer, and
    // the read ends at 260, past the separator. One byte more has no room.
    const std::string long259(259, 'x');
    const std::string long260(260, 'x');
    struct Case {
        const char* name;
        std::string data;
        int start;
        int targetSize;
        PackageResult want;
        const char* text;  // wanted text on success
        int end;           // wanted position afterwards (the start when the read fails)
    } cases[] = {
        {"plain text", "abc|def|", 0, kTextSize, kPackageOk, "abc", 4},
        {"second text", "abc|def|", 4, kTextSize, kPackageOk, "def", 8},
        {"empty text", "|x", 0, kTextSize, kPackageOk, "", 1},
        {"259 bytes fit", long259 + "|", 0, kTextSize, kPackageOk, nullptr, 260},
        {"260 bytes do not", long260 + "|", 0, kTextSize, kPackageTextTooLong, nullptr, 0},
        {"link field holds 24", std::string(24, 'l') + "|", 0, kLinkTextSize, kPackageOk, nullptr,
         25},
        {"link field refuses 25", std::string(25, 'l') + "|", 0, kLinkTextSize, kPackageTextTooLong,
         nullptr, 0},
        {"no separator", "abc", 0, kTextSize, kPackageTruncated, nullptr, 0},
        {"at the end", "abc|", 4, kTextSize, kPackageTruncated, nullptr, 4},
        {"past the end", "abc|", 9, kTextSize, kPackageTruncated, nullptr, 9},
        {"empty data", "", 0, kTextSize, kPackageTruncated, nullptr, 0},
    };
    for (const Case& c : cases) {
        ExactBytes in(std::vector<unsigned char>(c.data.begin(), c.data.end()));
        // With the string's own terminator this is exactly targetSize writable bytes. The '#'
        // filling makes a stray write visible in the failing cases, where the string is compared
        // with its earlier copy.
        std::string target(static_cast<std::size_t>(c.targetSize - 1), '#');
        const std::string before = target;
        int pos = c.start;
        PackageResult r = readField(in.data.get(), in.length, &pos, &target[0], c.targetSize);
        EXPECT_EQ(r, c.want) << c.name;
        EXPECT_EQ(pos, c.end) << c.name;
        if (c.want == kPackageOk) {
            // The long cases leave text null and rely on the length check below.
            if (c.text != nullptr) {
                EXPECT_STREQ(target.c_str(), c.text) << c.name;
            }
            // The text is one byte shorter than the distance moved, because of the separator:
            // "def" from 4 to 8 gives 3.
            EXPECT_EQ(std::strlen(target.c_str()), static_cast<std::size_t>(c.end - c.start - 1))
                << c.name;
        } else {
            EXPECT_EQ(target, before) << c.name << ": target changed";
        }
    }
}

// Crosses one and two slots with ten hint modes. The colour comes after the hints, so reading it
// as 10, 20, 30 depends on consuming the right number of hint texts; a wrong number for a mode
// would shift or refuse the rest.
TEST(ParsePackage, ReadsTheQuizAndItsHintsByMode)
{
    struct Case {
        int hintMode;
        int textsPerQuestion;  // hint texts the package carries for that mode
        // False for modes 0, 5, 8 and 255, which carry no hint text and must leave the hint empty.
        // Modes 3 and 6 carry two texts, but the node still ends up with one hint.
        bool hintsStored;
    } cases[] = {
        {0, 0, false}, {1, 1, true}, {2, 1, true}, {3, 2, true},  {4, 1, true},
        {5, 0, false}, {6, 2, true}, {7, 1, true}, {8, 0, false}, {255, 0, false},
    };
    for (int slots = 1; slots <= 2; ++slots) {
        for (const Case& c : cases) {
            const std::string name =
                "slots " + std::to_string(slots) + ", hint mode " + std::to_string(c.hintMode);
            PackageBytes p = samplePackage(3, slots, c.hintMode, c.textsPerQuestion);
            ExactBytes in(p.bytes);
            QuizState state;
            PackageFault fault{};
            ASSERT_EQ(parsePackage(in.data.get(), in.length, &state, &fault), kPackageOk) << name;
            // A success fills the fault as well: its offset is then the number of bytes consumed,
            // here the whole package.
            EXPECT_EQ(fault.offset, in.length) << name << ": the colour ends the package";
            EXPECT_EQ(state.kind, 0) << name;
            EXPECT_EQ(state.questionCount, 3) << name;
            EXPECT_EQ(state.slotsPerQuestion, slots) << name;
            EXPECT_STREQ(state.title, "Titre") << name;
            EXPECT_STREQ(state.author, "Auteur") << name;
            EXPECT_STREQ(state.explanation, "Explication") << name;
            EXPECT_STREQ(state.slotLabel1, "Gauche") << name;
            EXPECT_STREQ(state.slotLabel2, "Droite") << name;
            EXPECT_EQ(state.hintMode, c.hintMode) << name;
            EXPECT_EQ(state.accentRed, 10) << name;
            EXPECT_EQ(state.accentGreen, 20) << name;
            EXPECT_EQ(state.accentBlue, 30) << name;
            ASSERT_EQ(nodeCount(state), 3) << name;
            for (int k = 0; k < 3; ++k) {
                const std::string n = std::to_string(k + 1);
                QuestionNode* node = questionAt(&state, k);
                // Adding n makes the expected side a std::string, so the comparison is by
                // characters and not by pointer. Nodes are indexed from 0 but their texts are
                // numbered from 1: index 0 holds a1.
                EXPECT_EQ(node->answer1, "a" + n) << name;
                EXPECT_EQ(node->answer2, slots == 2 ? "b" + n : "") << name;
                EXPECT_EQ(node->questionText, "q" + n) << name;
                EXPECT_EQ(node->hint, c.hintsStored ? "h" + n : "") << name;
                EXPECT_EQ(node->solved, 0) << name;
            }
        }
    }
}

// The subtraction is not clamped: 0 gives -1 and 200 gives 199.
TEST(ParsePackage, KindIsTheByteMinusOneAndTrailingBytesAreIgnored)
{
    for (int kindByte : {0, 1, 4, 200}) {
        PackageBytes p = samplePackage(1, 1, 0, 0, kindByte);
        // The tail contains separators, so it could be read as three more texts. Success shows
        // that parsing stops after the colour and does not demand that the data end there.
        p.raw("trailing bytes|||");
        ExactBytes in(p.bytes);
        QuizState state;
        ASSERT_EQ(parsePackage(in.data.get(), in.length, &state), kPackageOk) << kindByte;
        EXPECT_EQ(state.kind, kindByte - 1) << kindByte;
        EXPECT_EQ(state.accentBlue, 30) << kindByte;
    }
}

// 0 and 96 are the ends of the accepted range; 97 is refused in the malformed cases. The green
// value read afterwards shows that the parser stood at the right byte once the questions were
// done.
TEST(ParsePackage, QuestionCountLimits)
{
    for (int count : {0, 96}) {
        PackageBytes p = samplePackage(count, 2, 1, 1);
        ExactBytes in(p.bytes);
        QuizState state;
        ASSERT_EQ(parsePackage(in.data.get(), in.length, &state), kPackageOk) << count;
        EXPECT_EQ(state.questionCount, count);
        EXPECT_EQ(nodeCount(state), count);
        EXPECT_EQ(state.accentGreen, 20) << count;
    }
    QuizState state;
    PackageBytes p = samplePackage(96, 1, 0, 0);
    ExactBytes in(p.bytes);
    ASSERT_EQ(parsePackage(in.data.get(), in.length, &state), kPackageOk);
    // questionAt gives the last node for an index past the end, so it is the text a96, not a
    // non-null node, that shows the 96th question is there.
    EXPECT_STREQ(questionAt(&state, 95)->answer1, "a96");
}

// A refusal has to be total. An error found late, such as a missing colour byte after the
// questions were read, must still leave the record as constructed, so a parser that fills the
// record while it reads would fail here.
TEST(ParsePackage, MalformedDataIsRefusedAndLeavesTheRecordAlone)
{
    const PackageBytes good = samplePackage(2, 2, 3, 2);
    // A package of one question with one slot: four header bytes, five texts beginning with the
    // title, the answer, the question, hint mode 0 and three colour bytes. The title starts at
    // offset 4.
    auto withTitle = [](const std::string& title) {
        PackageBytes p;
        p.byte(0).byte(1).byte(1).byte(1).text(title).text("").text("").text("").text("");
        p.text("a").text("q").byte(0).byte(1).byte(2).byte(3);
        return p;
    };
    // The answer starts at 10: four header bytes, two for "t" and its separator, then four lone
    // separators.
    PackageBytes longAnswer;
    longAnswer.byte(0).byte(1).byte(1).byte(1).text("t").text("").text("").text("").text("");
    longAnswer.text(std::string(260, 'a')).text("q").byte(0).byte(1).byte(2).byte(3);
    // Hint mode 6 carries a second text that is not stored, yet its length is checked all the
    // same. It starts at 17: the answer is at 10, the question at 12, the mode byte at 14 and "h"
    // at 15.
    PackageBytes longDroppedHint;
    longDroppedHint.byte(0).byte(1).byte(1).byte(1).text("t").text("").text("").text("").text("");
    longDroppedHint.text("a").text("q").byte(6).text("h").text(std::string(300, 'x'));
    longDroppedHint.byte(1).byte(2).byte(3);

    struct Case {
        const char* name;
        std::vector<unsigned char> data;
        PackageResult want;
        // For a bad value this is the index of the byte itself, for a text its first byte, and for
        // a missing byte the place where it would be: three header bytes give 3.
        int offset;
    } cases[] = {
        {"empty", {}, kPackageTruncated, 0},
        {"header cut", {0, 1, 2}, kPackageTruncated, 3},
        {"97 questions", samplePackage(97, 1, 0, 0).bytes, kPackageTooManyQuestions, 2},
        {"255 questions", {0, 1, 255, 1, '|'}, kPackageTooManyQuestions, 2},
        {"slot count 0", samplePackage(1, 0, 0, 0).bytes, kPackageBadSlotCount, 3},
        {"slot count 3", samplePackage(1, 3, 0, 0).bytes, kPackageBadSlotCount, 3},
        {"title without separator", {0, 1, 1, 1, 'T', 'i'}, kPackageTruncated, 4},
        {"title of 260 bytes", withTitle(std::string(260, 't')).bytes, kPackageTextTooLong, 4},
        {"answer of 260 bytes", longAnswer.bytes, kPackageTextTooLong, 10},
        {"dropped hint of 300 bytes", longDroppedHint.bytes, kPackageTextTooLong, 17},
        {"colour cut", withTitle("t").bytes, kPackageOk, 0},
    };
    // Index 10 is the "colour cut" row and has to follow it if rows are inserted. The full package
    // is 18 bytes; the offset is taken after pop_back and is therefore 17, where the last colour
    // byte would be.
    cases[10].data.pop_back();
    cases[10].want = kPackageTruncated;
    cases[10].offset = static_cast<int>(cases[10].data.size());

    for (const Case& c : cases) {
        ExactBytes in(c.data);
        QuizState state;
        PackageFault fault{};
        EXPECT_EQ(parsePackage(in.data.get(), in.length, &state, &fault), c.want) << c.name;
        EXPECT_EQ(fault.result, c.want) << c.name;
        EXPECT_EQ(fault.offset, c.offset) << c.name;
        expectUntouched(state, c.name);
    }

    // Every cut of a good package, at each length short of the whole, is refused.
    for (std::size_t keep = 0; keep < good.bytes.size(); ++keep) {
        ExactBytes in(good.bytes, keep);
        QuizState state;
        PackageResult r = parsePackage(in.data.get(), in.length, &state);
        // The values in the package are valid, so a cut must be reported as truncation and not as
        // a bad count or a long text.
        EXPECT_EQ(r, kPackageTruncated) << "cut at " << keep;
        expectUntouched(state, "cut at " + std::to_string(keep));
    }
}

TEST(ParsePackage, NullStateOnlyChecks)
{
    PackageBytes p = samplePackage(2, 1, 1, 1);
    ExactBytes in(p.bytes);
    EXPECT_EQ(parsePackage(in.data.get(), in.length, nullptr), kPackageOk);
    // With no record to inspect, refusing a package that lacks just its last colour byte shows
    // that a null state still gets the full walk.
    ExactBytes cut(p.bytes, p.bytes.size() - 1);
    EXPECT_EQ(parsePackage(cut.data.get(), cut.length, nullptr), kPackageTruncated);
}

// The link and the footer are stored together or not at all: in the row with a 43-byte footer the
// link "l" is readable, yet linkText stays empty.
TEST(ParseBuiltInBlock, ReadsLinkAndFooterFromByteTwo)
{
    struct Case {
        const char* name;
        std::string data;
        PackageResult want;
        // Null means that both texts are checked by length: 24 for the link and 42 for the footer,
        // the longest that fit.
        const char* link;
        const char* footer;
    } cases[] = {
        {"both texts", "\x01\x02https://x.example|Pied de page|", kPackageOk, "https://x.example",
         "Pied de page"},
        {"bytes 0-1 are not read", "||a|b|", kPackageOk, "a", "b"},
        {"empty texts", "..||", kPackageOk, "", ""},
        {"longest texts", ".." + std::string(24, 'l') + "|" + std::string(42, 'f') + "|",
         kPackageOk, nullptr, nullptr},
        {"link of 25", ".." + std::string(25, 'l') + "|f|", kPackageTextTooLong, "", ""},
        {"footer of 43", "..l|" + std::string(43, 'f') + "|", kPackageTextTooLong, "", ""},
        {"footer without separator", "..l|foot", kPackageTruncated, "", ""},
        {"two bytes only", "..", kPackageTruncated, "", ""},
        {"one byte only", ".", kPackageTruncated, "", ""},
    };
    for (const Case& c : cases) {
        ExactBytes in(std::vector<unsigned char>(c.data.begin(), c.data.end()));
        QuizState state;
        EXPECT_EQ(parseBuiltInBlock(in.data.get(), in.length, &state), c.want) << c.name;
        if (c.link != nullptr) {
            EXPECT_STREQ(state.linkText, c.link) << c.name;
            EXPECT_STREQ(state.footerText, c.footer) << c.name;
        } else {
            EXPECT_EQ(std::strlen(state.linkText), 24u) << c.name;
            EXPECT_EQ(std::strlen(state.footerText), 42u) << c.name;
        }
    }
}

// Lines end in CR LF, but the last one may stop at the end of the data or after the CR alone.
// Reading ends at the question count or at the end of the data, whichever comes first, and missing
// lines are no error.
TEST(ParseRewardCodes, OneLinePerScoreUpToTheQuestionCount)
{
    struct Case {
        const char* name;
        std::string data;
        int questionCount;
        PackageResult want;
        std::vector<std::string> codes;  // entries 0.. ; the rest must stay empty
    } cases[] = {
        {"one line per question",
         "UN\r\nDEUX\r\nTROIS\r\n",
         3,
         kPackageOk,
         {"UN", "DEUX", "TROIS"}},
        {"only questionCount lines", "UN\r\nDEUX\r\nTROIS\r\n", 2, kPackageOk, {"UN", "DEUX"}},
        {"fewer lines than questions", "UN\r\nDEUX", 5, kPackageOk, {"UN", "DEUX", "", "", ""}},
        {"empty lines", "\r\n\r\nC\r\n", 3, kPackageOk, {"", "", "C"}},
        {"last line cut after CR", "UN\r", 2, kPackageOk, {"UN", ""}},
        {"empty data", "", 4, kPackageOk, {}},
        {"no questions", "UN\r\n", 0, kPackageOk, {}},
        {"259 bytes fit", std::string(259, 'c') + "\r\n", 1, kPackageOk, {std::string(259, 'c')}},
        {"260 bytes do not", "A\r\n" + std::string(260, 'c'), 2, kPackageTextTooLong, {}},
    };
    for (const Case& c : cases) {
        ExactBytes in(std::vector<unsigned char>(c.data.begin(), c.data.end()));
        QuizState state;
        EXPECT_EQ(parseRewardCodes(in.data.get(), in.length, c.questionCount, &state), c.want)
            << c.name;
        // The whole array is compared, not just the expected entries. This catches a code written
        // beyond questionCount and, in the 260-byte case, the line "A", which was readable but
        // must not be kept.
        for (int j = 0; j < kMaxQuestions; ++j) {
            const std::string want = j < static_cast<int>(c.codes.size()) ? c.codes[j] : "";
            EXPECT_EQ(state.rewardCodes[j], want) << c.name << ", entry " << j;
        }
    }

    // A count above 96 fills the 96 entries and nothing after them.
    std::string lines;
    // 120 lines and a count of 500 both exceed 96, so the array size is the one limit left to stop
    // the reading.
    for (int j = 0; j < 120; ++j)
        lines += "L\r\n";
    ExactBytes in(std::vector<unsigned char>(lines.begin(), lines.end()));
    QuizState state;
    EXPECT_EQ(parseRewardCodes(in.data.get(), in.length, 500, &state), kPackageOk);
    EXPECT_STREQ(state.rewardCodes[95], "L");
    EXPECT_EQ(state.hintMode, 0) << "the field after the codes";
}
