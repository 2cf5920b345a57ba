// zibel info: what a quiz executable holds.
#include <cstdio>

#include "authoring/base/cp1252.h"
#include "authoring/base/file_io.h"
#include "authoring/commands/command_line.h"
#include "authoring/commands/commands.h"
#include "authoring/commands/console_utf8.h"
#include "authoring/exe/authenticode.h"
#include "authoring/exe/certificate_table.h"
#include "authoring/exe/quiz_executable.h"
#include "authoring/source/quiz_media.h"
#include "authoring/source/quiz_source.h"

namespace {

// The executable is read through readQuizFile, which yields the player's state, a record of how
// the blocks were read, the raw blocks and the media; the report is printed from these from top to
// bottom. Only a quiz that cannot be read at all ends with status 1. Values out of range, lost
// reward codes and a damaged signature are printed as findings and leave the status at 0. Texts
// are held in code page 1252 and converted to UTF-8 as they are printed.
const char kUsage[] =
    "usage: zibel info QUIZ.exe\n"
    "\n"
    "Prints what the quiz inside QUIZ.exe holds: its texts, kind, counts, hint mode, how its\n"
    "blocks are stored, whether it is signed and by whom, and which pictures and clips exist,\n"
    "with their sizes. A signature that does not match the file is reported as damaged.\n";

// Whether the quiz is signed, and by whom; a damaged signature is said so, with what is wrong.
void printSignature(const std::string& exePath)
{
    // Reads the file afresh, since the signature concerns its raw bytes rather than the loaded
    // quiz. The tests are ordered: the signature is parsed only from bytes that were read, and
    // inspected only when one is present. The report declared in the third condition stays in
    // scope for the last branch, which prints the signer when no problem was found.
    std::vector<unsigned char> exe;
    PeSignature signature;
    std::string why;
    if (!readWholeFile(exePath, exe, why) || !readSignature(exe.data(), exe.size(), signature, why))
        std::printf("  signature:    cannot be read: %s\n", why.c_str());
    else if (!signature.present)
        std::printf("  signature:    none\n");
    else if (const SignatureReport report = inspectSignature(exe, signature);
             !report.problem.empty())
        std::printf("  signature:    damaged: %s%s%s\n", report.problem.c_str(),
                    report.signer.empty() ? "" : "; it names ", report.signer.c_str());
    else
        std::printf("  signature:    signed by %s\n", report.signer.c_str());
}

// Makes a short description such as "PNG, 2048 bytes" from the bytes alone, so the format shown
// comes from the content and not from a file name.
std::string describePicture(const std::vector<unsigned char>& bytes)
{
    const PictureFormat f = pictureFormat(bytes);
    std::string name = f == kPictureFormatUnknown ? "unknown format" : pictureExtension(f);
    // Shifts only a to z, which needs no locale: p is 112, and 112 - 97 + 65 gives 80, P. Digits
    // and spaces pass unchanged.
    for (char& c : name)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return name + ", " + std::to_string(bytes.size()) + " bytes";
}

}  // namespace

int runInfoCommand(int argc, char** argv)
{
    useUtf8Console();
    CommandLine args("info", kUsage);
    if (const int status = args.parse(argc, argv); status >= 0)
        return status;
    if (args.positional().size() != 1)
        return args.misuse("give exactly one quiz executable");
    const std::string exePath = args.positional()[0];
    std::string why;
    LoadedQuiz loaded;
    if (!readQuizFile(exePath, loaded, why)) {
        std::fprintf(stderr, "%s: error: %s\n", exePath.c_str(), why.c_str());
        return 1;
    }
    const QuizState& quiz = loaded.state;
    const QuizReading& reading = loaded.reading;
    std::printf("%s\n", exePath.c_str());
    std::printf("  title:        %s\n", cp1252ToUtf8(quiz.title).c_str());
    std::printf("  author:       %s\n", cp1252ToUtf8(quiz.author).c_str());
    // The range test comes first so that kindName is asked only about kinds that exist. The kind
    // held in memory is one less than the byte stored in the quiz, so the message adds one back: a
    // kind of 9 is reported as kind byte 10.
    if (quiz.kind >= 0 && quiz.kind <= kLastKind)
        std::printf("  kind:         %s (%d)\n", kindName(quiz.kind), quiz.kind);
    else
        std::printf(
            "  kind:         out of range (%d): kind byte %d names no kind; the player shows "
            "no questions\n",
            quiz.kind, quiz.kind + 1);
    std::printf("  questions:    %d, %d answer%s each\n", quiz.questionCount, quiz.slotsPerQuestion,
                quiz.slotsPerQuestion > 1 ? "s" : "");
    // As with the kind, a mode beyond the last known one is described by its effect in the player
    // instead of being looked up by name.
    if (quiz.hintMode <= kLastHintMode)
        std::printf("  hint mode:    %s (%d)\n", hintModeName(quiz.hintMode), quiz.hintMode);
    else
        std::printf(
            "  hint mode:    out of range (%d): the player reads no hint texts and shows no "
            "hints\n",
            quiz.hintMode);
    // Two hexadecimal digits per component, padded with zero, so 255, 128, 0 prints as #FF8000.
    std::printf("  colour:       #%02X%02X%02X\n", quiz.accentRed, quiz.accentGreen,
                quiz.accentBlue);
    std::printf("  package:      %zu bytes stored %s, %d decoded\n", loaded.blocks.package.size(),
                reading.package.deciphered ? "enciphered" : "plain", reading.package.decodedLength);
    // Lost reward codes do not stop the report. The message shown is taken from the player's own
    // table, so it matches what a user would see at start.
    if (reading.codes.read)
        std::printf("  reward codes: %d, %zu bytes stored %s, %d decoded\n", quiz.questionCount,
                    loaded.blocks.rewards.size(), reading.codes.deciphered ? "enciphered" : "plain",
                    reading.codes.decodedLength);
    else
        std::printf("  reward codes: missing or damaged (the player says \"%s\" at start)\n",
                    cp1252ToUtf8(loadOutcomeMessage(kLoadRewardCodesFailed)).c_str());
    printSignature(exePath);

    std::size_t pictures = 0, answers = 0, clips = 0;
    for (const QuestionMedia& m : loaded.media) {
        // Each comparison adds 1 when the question has that medium and 0 when its byte vector is
        // empty.
        pictures += !m.picture.empty();
        answers += !m.answerPicture.empty();
        clips += !m.clip.empty();
    }
    std::printf("  media:        %zu question pictures, %zu answer pictures, %zu clips\n", pictures,
                answers, clips);
    for (std::size_t i = 0; i < loaded.media.size(); ++i) {
        const QuestionMedia& m = loaded.media[i];
        // Questions without media get no line, yet the numbers stay true because they come from
        // the index: entry 0 prints as question 1.
        if (m.picture.empty() && m.answerPicture.empty() && m.clip.empty())
            continue;
        std::printf("    question %zu:", i + 1);
        if (!m.picture.empty())
            std::printf(" picture %s;", describePicture(m.picture).c_str());
        if (!m.answerPicture.empty())
            std::printf(" answer picture %s;", describePicture(m.answerPicture).c_str());
        if (!m.clip.empty())
            std::printf(" clip %s, %zu bytes;", clipExtension(m.clip).c_str(), m.clip.size());
        std::printf("\n");
    }
    return 0;
}
