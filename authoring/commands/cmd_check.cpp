// zibel check: every error the build would give for a source, then warnings about accepted answers
// that a player can never solve or that the player judges surprisingly, and what typical slips
// would get.
#include <cstdio>
#include <string>

#include "authoring/base/cp1252.h"
#include "authoring/commands/command_line.h"
#include "authoring/commands/commands.h"
#include "authoring/commands/console_utf8.h"
#include "authoring/commands/quiz_paths.h"
#include "authoring/exe/quiz_executable.h"
#include "authoring/package/quiz_assembly.h"
#include "authoring/package/quiz_package.h"
#include "authoring/source/answer_check.h"
#include "authoring/source/quiz_source.h"
#include "authoring/source/text_fit.h"

namespace {

// Both kinds of input are turned into one QuizSource, so the same answer and text checks serve a
// source and a built quiz. A built quiz is read back through the player's reading, while a source
// goes through the build's assembly, whose errors land in the same Diagnostics as the later
// warnings. The slips and the closing counts are then worked out from that QuizSource and that
// list. The exit status depends on the list alone: the slips are for reading and never change it.
const char kUsage[] =
    "usage: zibel check QUIZ.toml|QUIZ.exe [--no-slips]\n"
    "\n"
    "Reads a quiz source or a built quiz. A source is read with its media files as 'zibel build'\n"
    "reads them, and every error the build would give is shown. Then it warns about accepted\n"
    "answers that judge surprisingly: empty answers, answers that begin or end with a space (the\n"
    "player trims what is typed, never the accepted answer, so these cannot be solved), answers\n"
    "of 3 bytes or fewer (no hints), answers longer than the 80 characters an answer field\n"
    "takes, letters whose cases the player does not fold together (\xC5\x93, \xC5\xA1, "
    "\xC5\xBE,\n"
    "\xC3\xBF), answers holding control characters such as a tab (they cannot be typed), answers\n"
    "accepted for more than one question, and titles, authors, reward codes and question texts\n"
    "wider than the player shows them (measured in the player's fonts). Then, for each answer,\n"
    "it shows what the player says to a few typical slips: all lower case, accents removed, the\n"
    "last letter missing, two letters swapped.\n"
    "\n"
    "  --no-slips  print the warnings only\n"
    "\n"
    "Exit status: 0 when there is nothing to warn about, 1 when there are warnings or errors,\n"
    "2 when the quiz cannot be read.\n";

// UTF-8 text padded with spaces to a width in characters.
std::string padded(const std::string& utf8, std::size_t width)
{
    // Counts characters by skipping UTF-8 continuation bytes, whose top two bits are 10. For é,
    // stored as C3 A9, C3 masks to C0 and counts, A9 masks to 80 and does not. So 'été' with its
    // quotes is 7 bytes but 5 characters, and a width of 30 adds 25 spaces. Text that fills or
    // exceeds the width still gets one space, so the next column never touches it.
    std::size_t characters = 0;
    for (char c : utf8)
        characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return characters >= width ? utf8 + " " : utf8 + std::string(width - characters, ' ');
}

// Takes each accepted answer in code page 1252, the form the slips are made and judged in, and
// converts to UTF-8 only for printing.
void printSlips(const QuizSource& quiz)
{
    std::printf("\ntypical slips:\n");
    for (const CheckedAnswer& a : acceptedAnswers(quiz)) {
        // An empty answer has no letter to drop or swap, so it gets no heading here.
        if (a.text.bytes.empty())
            continue;
        std::printf("question %d, %s '%s':\n", a.question, a.field,
                    cp1252ToUtf8(a.text.bytes).c_str());
        for (const Slip& s : typicalSlips(a.text.bytes)) {
            // The quotes are added before padding and so count towards the 30 characters. printf
            // could not do this padding itself, since its field widths count bytes and accented
            // letters would shift the verdicts.
            const std::string typed = padded("'" + cp1252ToUtf8(s.typed) + "'", 30);
            std::printf("  %-20s %s%s\n", s.name, typed.c_str(), cp1252ToUtf8(s.verdict).c_str());
        }
    }
}

}  // namespace

int runCheckCommand(int argc, char** argv)
{
    useUtf8Console();
    CommandLine args("check", kUsage);
    bool noSlips = false;
    args.flag("--no-slips", &noSlips);
    if (const int status = args.parse(argc, argv); status >= 0)
        return status;
    if (args.positional().size() != 1)
        return args.misuse("give exactly one quiz");
    const std::string path = args.positional()[0];

    QuizSource quiz;
    Diagnostics diagnostics;
    // A built quiz that cannot be read ends with status 2 before any check; there are no answers
    // to judge.
    if (!isQuizSource(path)) {
        LoadedQuiz loaded;
        std::string why;
        if (!readQuizFile(path, loaded, why)) {
            std::fprintf(stderr, "%s: error: %s\n", path.c_str(), why.c_str());
            return 2;
        }
        // The answers are judged as the player holds them, even in a quiz that no source can
        // say (zibel info shows why).
        sourceFromPlayerReading(loaded.state, loaded.reading, quiz, why);
        // Names the executable as the quiz's file, now that the call above has filled in quiz.
        quiz.file = path;
    } else {
        // The source and its media as the build reads them, so that a check without errors
        // means the quiz builds.
        std::vector<QuestionMedia> media;
        // Nothing is written by this command, so the blocks and media serve only to let the
        // assembly find its errors.
        QuizBlocks blocks;
        // A failed assembly ends the run only when it yielded no questions. With questions in hand
        // the checks go on, so one run shows the build errors together with the answer warnings.
        if (!assembleQuiz(path, false, quiz, media, blocks, diagnostics) &&
            quiz.questions.empty()) {
            diagnostics.print(stderr);
            return 2;
        }
    }

    checkAnswers(quiz, diagnostics);
    checkTextFit(quiz, diagnostics);
    diagnostics.print(stdout);
    if (!noSlips)
        printSlips(quiz);
    // isError adds 1 for an error and 0 for a warning, and what remains are the warnings: 5
    // messages with 2 errors give 3 warnings.
    std::size_t errors = 0;
    for (const Diagnostic& m : diagnostics.all())
        errors += m.isError;
    const std::size_t warnings = diagnostics.all().size() - errors;
    const std::size_t answers = acceptedAnswers(quiz).size();
    std::string counts =
        std::to_string(answers) + (answers == 1 ? " answer" : " answers") + " checked, ";
    if (errors > 0)
        counts += std::to_string(errors) + (errors == 1 ? " error, " : " errors, ");
    counts += std::to_string(warnings) + (warnings == 1 ? " warning" : " warnings");
    std::printf("\n%s\n", counts.c_str());
    // A lone warning already gives status 1, the same as an error.
    return diagnostics.all().empty() ? 0 : 1;
}
