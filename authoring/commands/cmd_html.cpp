// zibel html: a quiz as one self-contained web page, judged by the player's own core.
#include <cstdio>

#include "authoring/base/diagnostics.h"
#include "authoring/base/file_io.h"
#include "authoring/commands/command_line.h"
#include "authoring/commands/commands.h"
#include "authoring/commands/console_utf8.h"
#include "authoring/commands/web_page_options.h"
#include "authoring/commands/web_quiz_input.h"
#include "authoring/html/web_page.h"

namespace {

// Options and positional arguments are collected into one WebPageOptions, which then steers the
// reading of the quiz and names the output. The page is built in memory as a WebQuiz, turned into
// bytes and written in a single step, with errors and warnings gathered in one Diagnostics along
// the way. Nothing reaches the output file unless both the reading and the check of the output
// against the source succeed.
const char kUsage[] =
    "usage: zibel html SOURCE [-o QUIZ.html] [--plain] [--keep-unplayable]\n"
    "\n"
    "Writes the quiz as one web page that plays offline in any modern browser, with the same\n"
    "verdicts, hints, counter, reward codes and saved answers as the Windows player. SOURCE is a\n"
    "quiz source (QUIZ.toml, checked as 'zibel build' checks it) or a built quiz executable.\n"
    "The page holds the quiz as the executable does, enciphered where the executable's is, and\n"
    "judges with the player's own core; it makes no network request. Nothing is written when\n"
    "anything is wrong.\n"
    "\n"
    "  -o, --output QUIZ.html  the page to write (default: NAME.html in the current folder, NAME\n"
    "                          as 'zibel build' names the executable)\n"
    "  --plain                 for a source: store the quiz compressed only, not enciphered\n"
    "  --keep-unplayable       keep clips that browsers do not play as they are, unconverted\n"
    "\n"
    "\"Sauver\" in the page downloads the answers as NAME.txt, the player's progress file, for\n"
    "the QUIZ.html the page was written as. Clips in MPEG, AVI, WMV or MIDI, which browsers do\n"
    "not play, go into the page converted to MP4 by ffmpeg (Debian's ffmpeg package), MIDI\n"
    "played into sound by fluidsynth first (fluidsynth and timgm6mb-soundfont); without them\n"
    "each is an error, unless --keep-unplayable is given, and then their cells say that the\n"
    "browser cannot play them. The executable keeps the original clips. See docs/web.md.\n";

}  // namespace

int runHtmlCommand(int argc, char** argv)
{
    useUtf8Console();
    CommandLine args("html", kUsage);
    WebPageOptions options;
    addWebPageOptions(args, options);
    // Two steps can end the run here: parse handles the options themselves, and
    // takeWebPageArguments then settles the source and output from what parse found, so their
    // order is fixed. In both, a negative status means go on.
    if (const int status = args.parse(argc, argv); status >= 0)
        return status;
    if (const int status = takeWebPageArguments(args, options, ".html"); status >= 0)
        return status;
    const std::string& output = options.output;

    Diagnostics d;
    WebQuiz page;
    // The conditions run from left to right, so the output check and the write happen only after a
    // successful read. The output name goes into the reading too, before the file exists, because
    // the page's saved answers belong to the name it is written under.
    if (readWebQuiz(options.source, options.plain, options.keepUnplayable, output, page, d) &&
        !outputIsSource(options, d)) {
        std::string why;
        if (!writeFileAtomically(output, webPageBytes(page), why))
            d.error(output, 0, why);
    }
    // Printed whether or not the page was written, so warnings are seen on success as well; the
    // exit status then follows from errors alone.
    d.print(stderr);
    if (d.hasErrors())
        return 1;
    std::printf("wrote %s: package %zu bytes, reward codes %zu bytes\n", output.c_str(),
                page.blocks.package.size(), page.blocks.rewards.size());
    return 0;
}
