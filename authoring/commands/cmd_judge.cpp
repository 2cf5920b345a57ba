// zibel judge: the verdict the player shows for a typed answer, through the player's own rule.
#include <cstdio>
#include <string>

#include "authoring/base/cp1252.h"
#include "authoring/commands/command_line.h"
#include "authoring/commands/commands.h"
#include "authoring/commands/console_utf8.h"
#include "content/package_format.h"
#include "judge/text_compare.h"
#include "judge/verdict.h"

namespace {

// The usage, with the verdict words and the text limit as the player has them.
const char* usage()
{
    // Built on the first call and kept for the life of the program, so the pointer returned below
    // stays valid for the CommandLine that receives it.
    static const std::string text = [] {
        auto word = [](Verdict v) { return cp1252ToUtf8(verdictText(v)); };
        std::string hints;
        // The right, wrong and unanswered verdicts are named separately in the text; these seven
        // are joined with commas, with no comma before the first.
        for (Verdict v : {kVerdictOneOff, kVerdictTwoOff, kVerdictAnagram, kVerdictNotFar,
                          kVerdictTooShort, kVerdictTooLong, kVerdictCloseIdea})
            hints += (hints.empty() ? "" : ", ") + word(v);
        return "usage: zibel judge ACCEPTED TYPED\n"
               "       zibel judge --batch\n"
               "\n"
               "Prints the word the player's status label shows when TYPED is entered for the "
               "accepted\nanswer ACCEPTED: " +
               word(kVerdictRight) + ", " + word(kVerdictWrong) + ", " + word(kVerdictUnanswered) +
               ", or one of the hints\n(" + hints +
               ").\nTexts are UTF-8 and must fit code page 1252; each holds at most " +
               std::to_string(kMaxTextLength) +
               " bytes there.\nThe typed text is trimmed of spaces as the player does; the "
               "accepted answer is taken\nexactly as written.\n"
               "\n"
               "  --batch  read lines 'ACCEPTED<TAB>TYPED' from standard input and print one line "
               "for each:\n"
               "           the verdict, or 'error: line N: ...' for a line that cannot be judged. "
               "The exit\n"
               "           status is 1 when any line had an error.\n"
               "  --       take what follows as the two texts, even one that begins with '-'\n";
    }();
    return text.c_str();
}

// Converts a UTF-8 answer to code page 1252 as the player holds it: at most 259 bytes, no zero
// byte. On failure *error says what is wrong, naming the text by its role ("the typed answer").
bool answerTextToCp1252(const std::string& utf8, const char* role, std::string* out,
                        std::string* error)
{
    // The conversion comes first because the checks below concern the bytes the player would hold,
    // not the UTF-8 ones.
    std::string why;
    if (!utf8ToCp1252(utf8, out, &why)) {
        *error = std::string(role) + ": " + why;
        return false;
    }
    char message[160];
    // The verdict is computed from C strings, which end at the first zero byte; without this check
    // the rest of such a text would be silently ignored.
    if (out->find('\0') != std::string::npos) {
        std::snprintf(message, sizeof message, "%s: holds a zero byte", role);
        *error = message;
        return false;
    }
    // The size is measured after conversion, so an accented letter that takes two bytes in UTF-8
    // counts as one here. With the limit of 259, a text of 259 such letters passes and one of 260
    // is refused.
    if (out->size() > static_cast<std::size_t>(kMaxTextLength)) {
        std::snprintf(message, sizeof message,
                      "%s: %zu bytes in code page 1252, more than the %d an answer holds", role,
                      out->size(), kMaxTextLength);
        *error = message;
        return false;
    }
    return true;
}

// The verdict for two UTF-8 texts, in UTF-8; false with a message for a text the player cannot hold.
bool verdictFor(const std::string& accepted, const std::string& typed, std::string* verdict,
                std::string* error)
{
    // The accepted answer is converted first, so when both texts are bad the message is about that
    // one. The verdict is left untouched on failure.
    std::string acceptedBytes;
    std::string typedBytes;
    if (!answerTextToCp1252(accepted, "the accepted answer", &acceptedBytes, error) ||
        !answerTextToCp1252(typed, "the typed answer", &typedBytes, error))
        return false;
    *verdict = cp1252ToUtf8(verdictText(judgeVerdict(acceptedBytes.c_str(), typedBytes.c_str())));
    return true;
}

// Answers line by line, one output line for each input line, so a caller can match them by
// position. A bad line is reported in its place and does not stop the rest.
int runBatch()
{
    int status = 0;
    std::string line;
    long number = 0;
    for (;;) {
        line.clear();
        // An int, so that EOF stays distinct from all byte values, including 0xFF. Reading byte by
        // byte also puts no limit on a line's length and keeps zero bytes in it for the later
        // check.
        int c;
        while ((c = std::getchar()) != EOF && c != '\n')
            line.push_back(static_cast<char>(c));
        // End of input with nothing collected means the previous line was the last. With something
        // collected, the last line merely lacks its newline and is still judged.
        if (c == EOF && line.empty())
            break;
        ++number;
        // Drops the carriage return of a Windows line ending, which would otherwise become part of
        // the typed text. Only one is removed.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The first tab separates the two texts, and later ones stay in the typed text. An empty
        // line has no tab, so it counts as an error and keeps its number.
        const std::size_t tab = line.find('\t');
        std::string verdict;
        std::string error;
        if (tab == std::string::npos)
            error = "no tab between the accepted answer and the typed text";
        else
            verdictFor(line.substr(0, tab), line.substr(tab + 1), &verdict, &error);
        // The error text itself tells success from failure, which is why both strings are made
        // anew for each line.
        if (error.empty()) {
            std::printf("%s\n", verdict.c_str());
        } else {
            // Errors go to stdout among the verdicts to keep the line count equal. The status,
            // once 1, stays 1 whatever the following lines give.
            std::printf("error: line %ld: %s\n", number, error.c_str());
            status = 1;
        }
        // Ends the loop after an unfinished last line has been answered.
        if (c == EOF)
            break;
    }
    std::fflush(stdout);
    return status;
}

}  // namespace

int runJudgeCommand(int argc, char** argv)
{
    useUtf8Console();
    CommandLine args("judge", usage());
    bool batch = false;
    args.flag("--batch", &batch);
    // Both texts are taken as UTF-8 further on, so the arguments are fetched in that form before
    // parsing instead of being used as main received them.
    if (const int status = args.parse(commandArgumentsUtf8(argc, argv)); status >= 0)
        return status;
    if (batch && !args.positional().empty())
        return args.misuse("--batch takes no answers: it reads them from standard input");
    // Exactly two texts are needed; an empty one still counts as given, so an empty typed answer
    // can be judged.
    if (!batch && args.positional().size() != 2)
        return args.misuse("give the accepted answer and the typed text, or --batch");
    if (batch)
        return runBatch();
    std::string verdict;
    std::string error;
    if (!verdictFor(args.positional()[0], args.positional()[1], &verdict, &error)) {
        std::fprintf(stderr, "zibel judge: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s\n", verdict.c_str());
    return 0;
}
