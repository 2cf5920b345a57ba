// `zibel check` on a quiz source and on the quiz built from it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "authoring/base/cp1252.h"
#include "authoring/commands/commands.h"
#include "authoring/source/answer_check.h"
#include "authoring/source/fonts/player_fonts.h"
#include "authoring/source/text_fit.h"
#include "tests/authoring/quiz_build/quiz_fixture.h"
#include "tests/support/scratch_folder.h"

using namespace quiz_fixture;

namespace {

// One question per surprise; question 3 (Lyon) is a clean answer of 4 bytes, and the second slots
// of questions 6 and 7 are the unused "-".
const std::string kSource = "title = \"Essai\"\n"
                            "author = \"moi\"\n"
                            "explanation = \"x\"\n"
                            "kind = \"text\"\n"
                            "slots = 2\n"
                            "rewards = [\"a\", \"b\", \"c\", \"d\", \"e\", \"f\", \"g\"]\n"
                            "[[question]]\n"
                            "text = \"Q1\"\n"
                            "answer = \" Paris\"\n"        // line 9
                            "second_answer = \"Lyon \"\n"  // line 10
                            "[[question]]\n"
                            "text = \"Q2\"\n"
                            "answer = \"c\xC5\x93ur\"\n"  // line 13: oe
                            "second_answer = \"Oui\"\n"   // line 14
                            "[[question]]\n"
                            "text = \"Q3\"\n"
                            "answer = \"Lyon\"\n"
                            "second_answer = \"Nantes\"\n"
                            "[[question]]\n"
                            "text = \"Q4\"\n"
                            "answer = \"NANTES\"\n"                 // line 21: also question 3's
                            "second_answer = \"\xC5\xA0ibenik\"\n"  // line 22: S caron
                            "[[question]]\n"
                            "text = \"Q5\"\n"
                            "answer = \"Ha\xC3\xBF\"\n"  // line 25: 3 bytes, y diaeresis
                            "second_answer = \"Ch\xC3\xA2teau\"\n"
                            "[[question]]\n"
                            "text = \"Q6\"\n"
                            "answer = \"Metz\"\n"
                            "[[question]]\n"
                            "text = \"Q7\"\n"
                            "answer = \"" +
                            std::string(81, 'A') + "\"\n";  // line 32: one byte over the field

const char* const kWarnings[] = {
    "9: warning: question 1, answer: ' Paris' begins with a space: the player trims the typed "
    "text but not the accepted answer, so this answer can never be solved",
    "10: warning: question 1, second_answer: 'Lyon ' ends with a space: the player trims the "
    "typed text but not the accepted answer, so this answer can never be solved",
    "13: warning: question 2, answer: holds '\xC5\x93', whose cases the player does not fold "
    "together: typing '\xC5\x92' for it gets Quasiment",
    "14: warning: question 2, second_answer: 'Oui' has 3 bytes or fewer: the player gives it no "
    "hints, only BRAVO or FAUX",
    "21: warning: question 4, answer: 'NANTES' is also accepted for question 3 (the player does "
    "not tell them apart by case)",
    "22: warning: question 4, second_answer: holds '\xC5\xA0', whose cases the player does not "
    "fold together: typing '\xC5\xA1' for it gets Quasiment",
    "25: warning: question 5, answer: 'Ha\xC3\xBF' has 3 bytes or fewer: the player gives it no "
    "hints, only BRAVO or FAUX",
    "25: warning: question 5, answer: holds '\xC3\xBF', whose cases the player does not fold "
    "together: typing '\xC5\xB8' for it gets FAUX",
    "32: warning: question 7, answer: has 81 bytes, more than the 80 characters an answer field "
    "takes, so it can never be typed in full",
};

// The string is built from a range, not from a C string, so zero bytes inside an executable are
// kept.
void saveBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
    saveText(path, std::string(bytes.begin(), bytes.end()));
}

// Only text that ends in a newline counts as a line: "a\nb\n" gives a and b, but "a\nb" gives just
// a, and empty text gives no lines. A test that finds the summary in lines.back() therefore also
// shows that the summary ends with a newline.
std::vector<std::string> outputLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

}  // namespace

class CheckCommand : public ScratchFolderTest {};

// Builds the quiz once, then checks the source and the executable against the same table, so the
// answers have to survive the build byte for byte, leading and trailing spaces included.
TEST_F(CheckCommand, WarnsOnSourceAndOnTheBuiltQuizAlike)
{
    const std::string source = path("quiz.toml");
    const std::string exe = path("quiz.exe");
    saveText(source, kSource);
    saveBytes(path("player.exe"), minimalPlayer());
    // The build must succeed in spite of the nine flaws in kSource: they are matters for the
    // check, not build errors.
    ASSERT_EQ(
        runCommand(runBuildCommand, {source, "-o", exe, "--player", path("player.exe")}).status, 0);

    for (const std::string& file : {source, exe}) {
        SCOPED_TRACE(file);
        const bool fromSource = file == source;
        // --no-slips keeps the list of typical slips out of the output; the last expectation of
        // the loop confirms it.
        const CommandRun run = runCommand(runCheckCommand, {file, "--no-slips"});
        // The status is 1 when there are warnings; the next test covers 0 for a clean quiz and 2
        // for input that cannot be read.
        EXPECT_EQ(run.status, 1);
        const std::vector<std::string> lines = outputLines(run.out);
        // This has to stop the test when lines are missing, because the loop below indexes lines
        // up to the size of kWarnings.
        ASSERT_GE(lines.size(), std::size(kWarnings)) << run.out;
        for (std::size_t i = 0; i < std::size(kWarnings); ++i) {
            std::string want = kWarnings[i];
            // A built quiz has no lines to name.
            want = fromSource ? file + ":" + want : file + want.substr(want.find(':'));
            EXPECT_EQ(lines[i], want);
        }
        // Questions 1 to 5 have two answers each and questions 6 and 7 one each: 10 + 2 = 12. The
        // unused second slots are not counted. The 9 is the number of entries in kWarnings.
        EXPECT_EQ(lines.back(), "12 answers checked, 9 warnings");
        EXPECT_EQ(run.out.find("typical slips"), std::string::npos);
    }
}

TEST_F(CheckCommand, CleanQuizAndUnreadableFiles)
{
    const std::string clean = "title = \"Essai\"\nkind = \"text\"\nslots = 2\nrewards = [\"a\"]\n"
                              "[[question]]\ntext = \"Q\"\nanswer = \"Lyon\"\n"
                              "second_answer = \"Nantes\"\n";
    saveText(path("clean.toml"), clean);
    saveText(path("broken.toml"), "title = \n");
    saveBytes(path("empty.exe"), minimalPlayer());
    // This run leaves out --no-slips and must still end with 0 and no warnings.
    const CommandRun ok = runCommand(runCheckCommand, {path("clean.toml")});
    EXPECT_EQ(ok.status, 0) << ok.out;
    EXPECT_NE(ok.out.find("2 answers checked, 0 warnings"), std::string::npos) << ok.out;
    // Four ways to have nothing to check, all with status 2: a key without a value, a player with
    // no quiz built into it, a file that does not exist, and no argument at all.
    EXPECT_EQ(runCommand(runCheckCommand, {path("broken.toml")}).status, 2);
    EXPECT_EQ(runCommand(runCheckCommand, {path("empty.exe")}).status, 2);
    EXPECT_EQ(runCommand(runCheckCommand, {path("absent.toml")}).status, 2);
    EXPECT_EQ(runCommand(runCheckCommand, {}).status, 2);
}

TEST(TypicalSlips, WhatThePlayerSaysToEach)
{
    // A slip that would change nothing is not listed: "c\x9Cur" is already lower case, and "AA"
    // has neither accents nor two different letters to swap. In the rows with a swap, the pair
    // sits at indexes length / 2 - 1 and length / 2: for the 7 bytes of "Ch\xE2teau" these are 2
    // and 3, giving "Cht\xE2" "eau". That literal is split because the e and a after \xE2 would
    // otherwise be read as more hex digits. The three-byte answer gets only BRAVO or FAUX.
    struct {
        const char* accepted;           // cp1252
        std::vector<std::string> want;  // name=typed=verdict, cp1252
    } rows[] = {
        {"Ch\xE2teau",
         {"all lower case=ch\xE2teau=BRAVO", "accents removed=Chateau=Quasiment",
          "last letter missing=Ch\xE2tea=Quasiment",
          "two letters swapped=Cht\xE2"
          "eau=Anagramme"}},
        {"c\x9Cur",
         {"accents removed=coeur=Presque", "last letter missing=c\x9Cu=Quasiment",
          "two letters swapped=cu\x9Cr=Anagramme"}},
        {"\xC9T\xC9",
         {"all lower case=\xE9t\xE9=BRAVO", "accents removed=ETE=FAUX",
          "last letter missing=\xC9T=FAUX", "two letters swapped=T\xC9\xC9=FAUX"}},
        {"AA", {"all lower case=aa=BRAVO", "last letter missing=A=FAUX"}},  // nothing to swap
    };
    for (const auto& row : rows) {
        std::vector<std::string> got;
        for (const Slip& s : typicalSlips(row.accepted))
            got.push_back(std::string(s.name) + "=" + s.typed + "=" + s.verdict);
        // The rows are cp1252, so the accepted answer is converted to make the failure message
        // readable in UTF-8 output.
        EXPECT_EQ(got, row.want) << cp1252ToUtf8(row.accepted);
    }
}

// Texts are measured in the player's own fonts: a text as wide as its room fits, one character more
// is cut off.
TEST(TextFit, WarnsWithWidthAndRoomForTextsThePlayerCutsOff)
{
    enum Field { kCode, kTitle, kAuthor, kQuestion };
    struct {
        Field field;
        int kind;
        // A pointer to a whole table of 256 widths, so the row can be dereferenced and handed to
        // textWidth as it is.
        const unsigned char (*advance)[256];
        int room;
        const char* name;
        const char* where;
    } rows[] = {
        {kCode, 1, &kGuiFontAdvance, kCodeFieldTextWidth, "rewards", "the reward code field"},
        {kTitle, 1, &kTitleFontAdvance, kTitleLabelWidth, "title", "the title label"},
        {kAuthor, 0, &kGuiFontAdvance, kAuthorLabelWidth, "author", "the author label"},
        {kQuestion, 0, &kBoardFontAdvance, kQuestionTextWidth, "question 1, text",
         "its row's label"},
        {kQuestion, 1, &kBoardFontAdvance, kQuestionTextWidth, "",
         ""},  // grids show no question text
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The widest run of W that fits, then one W more.
        std::string fits;
        // The next W is measured before it is added, so the loop ends with fits inside the room
        // and fits + 'W' beyond it. If a W were 10 pixels wide and the room 25, fits would be "WW"
        // (20), as a third would make 30. The real widths come from the font tables, so the test
        // follows them when they change.
        while (textWidth(*row.advance, fits + 'W') <= row.room)
            fits += 'W';
        for (const std::string& text : {fits, fits + "W"}) {
            QuizSource quiz;
            quiz.kind = row.kind;
            // 7 is an arbitrary source line; the warning must carry it through to
            // Diagnostic::line.
            const SourceText placed{text, 7};
            // Only the field under test is filled in, so the single diagnostic demanded below can
            // only come from it.
            switch (row.field) {
            case kCode: quiz.rewards = {placed}; break;
            case kTitle: quiz.title = placed; break;
            case kAuthor: quiz.author = placed; break;
            case kQuestion:
                quiz.questions.resize(1);
                quiz.questions[0].text = placed;
                break;
            }
            Diagnostics d;
            checkTextFit(quiz, d);
            // An empty where marks a row that must stay silent at both lengths: question text that
            // is too wide draws no warning when kind is 1.
            if (text == fits || *row.where == '\0') {
                // The message after << is evaluated only when the expectation fails, and then the
                // list has an element, so reading all()[0] is in range.
                EXPECT_TRUE(d.all().empty()) << d.all()[0].text;
                continue;
            }
            ASSERT_EQ(d.all().size(), 1u);
            EXPECT_EQ(d.all()[0].line, 7);
            EXPECT_EQ(d.all()[0].text, std::string(row.name) + ": '" + text + "' is " +
                                           std::to_string(textWidth(*row.advance, text)) +
                                           " pixels wide, but " + row.where + " shows " +
                                           std::to_string(row.room) + ": the player cuts it off");
        }
    }
}

namespace {

// Checks a quiz of one question with the given accepted answer: the one warning about topic it
// gets ends with want, or there is none when want is empty.
void expectAnswerWarning(const char* answer, const char* topic, const char* want)
{
    QuizSource quiz;
    quiz.questions = {QuizQuestion{}};
    quiz.questions[0].answer = {answer, 4};
    Diagnostics d;
    checkAnswers(quiz, d);
    std::vector<std::string> got;
    for (const Diagnostic& w : d.all())
        if (w.text.find(topic) != std::string::npos)
            got.push_back(w.text);
    if (*want == '\0') {
        EXPECT_TRUE(got.empty()) << got[0];
    } else {
        ASSERT_EQ(got.size(), 1u) << answer;
        EXPECT_EQ(got[0], std::string("question 1, answer: ") + want);
    }
}

}  // namespace

TEST(AnswerCheck, TypographicQuotesInAnswersGetAWarning)
{
    struct {
        const char* answer;
        const char* want;  // the warning's end, or "" for none
    } rows[] = {
        {"oeillet d\x92Inde", "holds the typographic '\xE2\x80\x99', which the web page turns into "
                              "''' in typed text, as phones type it: write 'oeillet d'Inde' so "
                              "that the page can judge it right"},
        {"\x93Le Cid\x94 \x84x\x82", "holds the typographic '\xE2\x80\x9C', which the web page turns "
                                     "into '\"' in typed text, as phones type it: write '\"Le Cid\" "
                                     "\"x'' so that the page can judge it right"},
        {"l'\xE9t\xE9 \"x\"", ""},
    };
    for (const auto& row : rows)
        expectAnswerWarning(row.answer, "typographic", row.want);
}

TEST(AnswerCheck, AnswersHoldingControlBytesCannotBeTyped)
{
    struct {
        const char* answer;
        const char* want;  // the warning's end, or "" for none
    } rows[] = {
        {"Bas\tRhin", "holds the control character 0x09 (tab, which moves the focus), which cannot "
                      "be typed into an answer field, so this answer can never be solved"},
        {"Lyon\x01", "holds the control character 0x01, which cannot be typed into an answer "
                     "field, so this answer can never be solved"},
        {"Nice\x7F", "holds the control character 0x7F, which cannot be typed into an answer "
                     "field, so this answer can never be solved"},
        {"Saint-\xC9tienne", ""},
    };
    for (const auto& row : rows)
        expectAnswerWarning(row.answer, "control character", row.want);
}
