// zibel scorm: a quiz as a SCORM package, the web page and its manifest in one zip, for the
// learning platforms that schools put quizzes on.
#include <cstdio>

#include "authoring/base/diagnostics.h"
#include "authoring/base/file_io.h"
#include "authoring/commands/command_line.h"
#include "authoring/commands/commands.h"
#include "authoring/commands/console_utf8.h"
#include "authoring/commands/web_page_options.h"
#include "authoring/commands/web_quiz_input.h"
#include "authoring/html/scorm_manifest.h"
#include "authoring/html/web_page.h"
#include "authoring/package/zip_archive.h"

namespace {

const char kUsage[] =
    "usage: zibel scorm SOURCE [-o QUIZ.zip] [--scorm-version 1.2|2004] [--plain]\n"
    "                   [--keep-unplayable]\n"
    "\n"
    "Writes the quiz as a SCORM package for a learning platform (Moodle and the others): the web\n"
    "page that 'zibel html' writes, as index.html, and an imsmanifest.xml, in one zip to upload.\n"
    "On the platform the page sends the score (right answers out of all), the status (passed\n"
    "once all are right), the session time and the answers, which come back at the next launch.\n"
    "SOURCE is a quiz source or a built quiz executable. Nothing is written when anything is\n"
    "wrong.\n"
    "\n"
    "  -o, --output QUIZ.zip   the package to write (default: NAME.zip in the current folder)\n"
    "  --scorm-version V       1.2 (the default, which every platform takes) or 2004 (SCORM 2004\n"
    "                          4th edition)\n"
    "  --plain                 for a source: store the quiz compressed only, not enciphered\n"
    "  --keep-unplayable       keep clips that browsers do not play as they are (otherwise\n"
    "                          converted to MP4 by ffmpeg, as for 'zibel html')\n"
    "\n"
    "See docs/web.md.\n";

}  // namespace

int runScormCommand(int argc, char** argv)
{
    useUtf8Console();
    CommandLine args("scorm", kUsage);
    WebPageOptions options;
    std::string versionName = "1.2";
    addWebPageOptions(args, options);
    args.option("--scorm-version", &versionName, "1.2 or 2004");
    if (const int status = args.parse(argc, argv); status >= 0)
        return status;
    if (const int status = takeWebPageArguments(args, options, ".zip"); status >= 0)
        return status;
    if (versionName != "1.2" && versionName != "2004")
        return args.misuse("--scorm-version must be 1.2 or 2004, not '" + versionName + "'");
    const ScormVersion version = versionName == "2004" ? kScorm2004 : kScorm12;
    const std::string& output = options.output;

    Diagnostics d;
    WebQuiz page;
    page.scorm = scormVersionName(version);
    std::vector<unsigned char> zip;
    if (readWebQuiz(options.source, options.plain, options.keepUnplayable, output, page, d)) {
        const std::string manifest =
            scormManifest(version, "zibel-" + webQuizIdentity(page.blocks), webQuizTitle(page));
        const std::vector<ZipFile> files = {
            {"imsmanifest.xml", std::vector<unsigned char>(manifest.begin(), manifest.end())},
            {kScormLaunchPage, webPageBytes(page)},
        };
        std::string why;
        if (!writeZip(files, zip))
            d.error(output, 0, "the package would be larger than a zip file can be");
        else if (!outputIsSource(options, d) && !writeFileAtomically(output, zip, why))
            d.error(output, 0, why);
    }
    d.print(stderr);
    if (d.hasErrors())
        return 1;
    std::printf("wrote %s: SCORM %s package, %zu bytes\n", output.c_str(),
                version == kScorm2004 ? "2004 4th edition" : "1.2", zip.size());
    return 0;
}
