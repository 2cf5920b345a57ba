// `zibel judge` against the player's rule, through the real executable.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "authoring/base/cp1252.h"
#include "judge/verdict.h"
#include "tests/judge/verdict/verdict_rows.h"
#include "tests/support/program_run.h"

namespace {

// Runs zibel with the arguments, standard input from the given text.
ProgramRun runZibel(const std::vector<std::string>& args, const std::string& input = "")
{
    return runProgram(ZIBEL_EXE, args, input);
}

// Splits at each newline and keeps a last line that has none. "a\nb\n" and "a\nb" both give a and
// b, so a final newline adds no empty line, while an empty line in the middle is kept and the
// positions still match the input lines.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        result.push_back(text.substr(start, end - start));
    if (start < text.size())
        result.push_back(text.substr(start));
    return result;
}

}  // namespace

// Sends the whole table through one batch run, then each row again through a run of its own, and
// holds both against judgeVerdict called directly.
TEST(JudgeCommand, AgreesWithThePlayersRuleOnEveryRow)
{
    std::string input;
    // The rows hold code page 1252 bytes, while the tool takes and prints UTF-8, so both texts are
    // converted on the way in and the verdict is converted before it is compared.
    for (const VerdictRow& row : kVerdictRows)
        input += cp1252ToUtf8(row.accepted) + "\t" + cp1252ToUtf8(row.typed) + "\n";
    const ProgramRun batch = runZibel({"judge", "--batch"}, input);
    EXPECT_EQ(batch.status, 0);
    const std::vector<std::string> got = lines(batch.out);
    // Must stop the test on a mismatch, because the loop uses one index for both the output lines
    // and the rows.
    ASSERT_EQ(got.size(), std::size(kVerdictRows)) << batch.out;
    for (std::size_t i = 0; i < got.size(); ++i) {
        const VerdictRow& row = kVerdictRows[i];
        const std::string want = cp1252ToUtf8(verdictText(judgeVerdict(row.accepted, row.typed)));
        // Checks the rule itself against the table, so the tool and the rule cannot pass by being
        // wrong in the same way.
        EXPECT_EQ(want, cp1252ToUtf8(row.want));
        EXPECT_EQ(got[i], want) << "batch line " << i + 1 << ": " << row.accepted << " / "
                                << row.typed;

        const ProgramRun single =
            runZibel({"judge", cp1252ToUtf8(row.accepted), cp1252ToUtf8(row.typed)});
        EXPECT_EQ(single.status, 0);
        EXPECT_EQ(single.out, want + "\n") << row.accepted << " / " << row.typed;
    }
}

TEST(JudgeCommand, BatchKeepsOneLinePerInputAndMarksErrors)
{
    // One byte more than the 259 an answer holds; each 'a' is one byte in either encoding.
    const std::string tooLong(260, 'a');
    // Six lines, of which the first and the last are good. The literal is cut after \x81 because
    // the A that follows is a hex digit and would be read as part of the escape.
    const std::string input = "Oui\t oui \r\n"  // CR LF endings are accepted
                              "sans tabulation\n"
                              "\xE4\xB8\xAD\tx\n"  // U+4E2D has no cp1252 byte
                              "Oui\t" +
                              tooLong +
                              "\n"
                              "\xC2\x81"
                              "A\tA\n"                    // nor has the C1 control U+0081
                              "Ch\xC3\xA2teau\tchateau";  // the last line needs no newline
    const ProgramRun run = runZibel({"judge", "--batch"}, input);
    // One bad line is enough for status 1, though the good lines still get their verdicts.
    EXPECT_EQ(run.status, 1);
    const std::vector<std::string> got = lines(run.out);
    ASSERT_EQ(got.size(), 6u) << run.out;
    // Neither the spaces around " oui " nor its small first letter cost the full verdict.
    EXPECT_EQ(got[0], "BRAVO");
    EXPECT_EQ(got[1], "error: line 2: no tab between the accepted answer and the typed text");
    // Only the start is fixed here, since the rest of the message comes from the conversion; the
    // next check looks for the character it must name.
    EXPECT_EQ(got[2].rfind("error: line 3: the accepted answer: ", 0), 0u) << got[2];
    EXPECT_NE(got[2].find("U+4E2D"), std::string::npos) << got[2];
    EXPECT_EQ(got[3], "error: line 4: the typed answer: 260 bytes in code page 1252, more than "
                      "the 259 an answer holds");
    EXPECT_EQ(got[4].rfind("error: line 5: the accepted answer: ", 0), 0u) << got[4];
    // The typed text lacks the accent of the accepted answer, and the verdict shows that the
    // unfinished last line was judged too.
    EXPECT_EQ(got[5], "Quasiment");
}

TEST(JudgeCommand, ArgumentsAndErrors)
{
    struct {
        std::vector<std::string> args;
        int status;
        std::string out;
    } rows[] = {
        {{"judge", "CHAT", "TACH"}, 0, "Anagramme\n"},
        {{"judge", "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMXYZ"},
         0,
         "y a de l'id\xC3\xA9"
         "e\n"},
        {{"judge", "\xE4\xB8\xAD", "x"}, 1, ""},
        {{"judge", "CHAT"}, 2, ""},
        {{"judge"}, 2, ""},
    };
    // Two answers give a verdict and 0, an answer outside the code page gives 1, and too few
    // arguments give 2. In the failing rows standard output must stay empty.
    for (const auto& row : rows) {
        const ProgramRun run = runZibel(row.args);
        EXPECT_EQ(run.status, row.status) << row.args.size() << " arguments";
        EXPECT_EQ(run.out, row.out);
    }
    const ProgramRun help = runZibel({"judge", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: zibel judge", 0), 0u);
}
