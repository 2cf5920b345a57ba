// zibel build: a quiz source and its media into a quiz executable (a copy of the player with the
// quiz in its resources).
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "authoring/base/diagnostics.h"
#include "authoring/base/file_io.h"
#include "authoring/commands/command_line.h"
#include "authoring/commands/commands.h"
#include "authoring/commands/console_utf8.h"
#include "authoring/commands/player_file.h"
#include "authoring/commands/quiz_paths.h"
#include "authoring/exe/code_signing.h"
#include "authoring/exe/quiz_executable.h"
#include "authoring/package/quiz_assembly.h"
#include "authoring/package/quiz_build.h"
#include "authoring/package/quiz_verify.h"
#include "authoring/source/quiz_source.h"

namespace {

// The command runs as a chain of stages that share one Diagnostics object: assemble the source,
// read the player, check the output path, compose the executable in memory, sign it if asked, warn
// about its size, then write it. Each stage starts only while no error has been recorded, so the
// first failing stage silences those after it. The disk is touched for the output only in the last
// stage, which is how a failed build leaves nothing behind. Misused options end the run earlier,
// before any file is read.
const char kUsage[] =
    "usage: zibel build QUIZ.toml [-o OUT.exe] [--player zibel-player.exe] [--plain]\n"
    "                   [--sign CERT.pfx [--password-file FILE]]\n"
    "\n"
    "Checks the quiz source QUIZ.toml and its media files and writes a quiz executable: a copy of\n"
    "the player with the quiz in its resources. Nothing is written when anything is wrong.\n"
    "\n"
    "  -o, --output OUT.exe   the executable to write (default: QUIZ.exe in the current folder,\n"
    "                         or FOLDER.exe for a FOLDER/quiz.toml)\n"
    "  --player PLAYER.exe    the player to copy (default: zibel-player.exe beside this tool,\n"
    "                         else the one this build made)\n"
    "  --plain                store the quiz compressed only, not enciphered\n"
    "                         (the source's 'enciphered = false' does the same)\n"
    "  --sign CERT.pfx        sign the quiz with Authenticode (through osslsigncode), so that\n"
    "                         Windows names the certificate's owner as its publisher\n"
    "  --password-file FILE   the certificate's password, on the file's first line; without it\n"
    "                         the password is taken from ZIBEL_SIGN_PASSWORD, if set\n"
    "\n"
    "The source format is described in docs/quiz-format.md.\n";

// Asks the file system whether two paths lead to the same file, so quiz.toml and ./quiz.toml match
// although their spellings differ. The error code overload does not report file system errors by
// throwing, and an error, such as an output that does not exist yet, counts as "not the same".
bool sameFile(const std::string& a, const std::string& b)
{
    std::error_code ec;
    return std::filesystem::equivalent(std::filesystem::u8path(a), std::filesystem::u8path(b),
                                       ec) &&
           !ec;
}

// The output must not land on a file the build reads: the quiz would replace its own source, a
// picture or the player.
void checkOutputPath(const std::string& output, const std::string& player, const QuizSource& quiz,
                     Diagnostics& d)
{
    std::vector<std::pair<std::string, int>> inputs = {{quiz.file, 0}, {player, 0}};
    for (const QuizQuestion& q : quiz.questions)
        for (const MediaRef* m : {&q.picture, &q.answerPicture, &q.clip})
            if (m->given())
                inputs.emplace_back(mediaPath(quiz, *m), m->line);
    for (const auto& [input, line] : inputs)
        if (sameFile(output, input)) {
            // The message is filed under the quiz source, whichever input clashes, and the search
            // stops at the first clash.
            d.error(quiz.file, line,
                    "the output " + output + " is " + input +
                        ", which the build reads; choose another -o");
            return;
        }
}

}  // namespace

int runBuildCommand(int argc, char** argv)
{
    useUtf8Console();
    CommandLine args("build", kUsage);
    std::string output, playerPath;
    SigningKey key;
    bool plain = false;
    args.option("-o,--output", &output, "a file name");
    args.option("--player", &playerPath, "a file name");
    args.option("--sign", &key.certificate, "a certificate file (.pfx)");
    args.option("--password-file", &key.passwordFile, "a file name");
    args.flag("--plain", &plain);
    // A status of zero or more is the exit status of a run that ends here; a negative one means go
    // on.
    if (const int status = args.parse(argc, argv); status >= 0)
        return status;
    if (args.positional().size() != 1)
        return args.misuse("give exactly one quiz source");
    // A password without a certificate is refused rather than ignored, so a forgotten --sign
    // cannot yield an unsigned quiz unnoticed.
    if (!key.passwordFile.empty() && key.certificate.empty())
        return args.misuse("--password-file goes with --sign");
    const std::string sourcePath = args.positional()[0];
    if (output.empty())
        output = defaultOutput(sourcePath, ".exe");

    // These four are filled together by assembleQuiz and read by the later stages; d collects the
    // messages of all stages and is printed once, near the end.
    Diagnostics d;
    QuizSource quiz;
    std::vector<QuestionMedia> media;
    QuizBlocks blocks;
    if (!isQuizSource(sourcePath))
        d.error(sourcePath, 0,
                "this is a built quiz, not a quiz source; 'zibel extract' writes its source back");
    else
        assembleQuiz(sourcePath, plain, quiz, media, blocks, d);

    std::vector<unsigned char> player;
    if (!d.hasErrors())
        readPlayer(playerPath, sourcePath, player, d);

    // This has to follow the assembly, because the media paths to compare against come from the
    // questions in quiz.
    if (!d.hasErrors())
        checkOutputPath(output, playerPath, quiz, d);

    std::vector<unsigned char> exe;
    if (!d.hasErrors())
        writeQuizExecutable(player, playerPath, quiz, blocks, media, output, exe, d);

    // The signature covers every byte written before it, so it comes last.
    if (!d.hasErrors() && !key.certificate.empty()) {
        // The signed bytes stay apart from exe until they have been read back and compared with
        // the quiz and its media. Only then do they take its place, so either failure leaves an
        // error in d and the final write is skipped.
        std::vector<unsigned char> signedExe;
        std::string why;
        if (!signExecutable(exe, key, signedExe, why))
            d.error(key.certificate, 0, why + "; nothing was written");
        else if (!verifyQuizExecutable(signedExe, quiz, media, why))
            d.error(output, 0,
                    "the signed quiz does not read back as built (" + why +
                        "); nothing was written");
        else
            exe = std::move(signedExe);
    }

    // Placed after signing so that it is given the bytes that will really be written, signature
    // included.
    if (!d.hasErrors())
        warnWhenLarge(exe, output, d);

    if (!d.hasErrors()) {
        std::string why;
        if (!writeFileAtomically(output, exe, why))
            d.error(output, 0, why);
    }
    // Printed on success too, so that warnings are shown beside a finished quiz. They go to
    // stderr, which keeps stdout for the summary line.
    d.print(stderr);
    if (d.hasErrors())
        return 1;
    std::printf("wrote %s: %zu questions, package %zu bytes (%zu decoded, %s), reward codes %zu "
                "bytes\n",
                output.c_str(), quiz.questions.size(), blocks.package.size(), blocks.packageDecoded,
                quiz.enciphered ? "enciphered" : "plain", blocks.rewards.size());
    return 0;
}
