// zibel extract: a quiz executable back into its source and media files.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "authoring/base/file_io.h"
#include "authoring/commands/command_line.h"
#include "authoring/commands/commands.h"
#include "authoring/commands/console_utf8.h"
#include "authoring/package/quiz_extraction.h"

namespace {

// The quiz is read and unpacked wholly in memory first, as a list of named files; only then is the
// folder made, the names checked against what is there, and the files written one by one. The
// order matters, since a damaged executable is found before the folder is created and a name clash
// before the first file is written. The string why carries the text of a failure, and after a
// successful extraction it can also carry a warning.
const char kUsage[] =
    "usage: zibel extract QUIZ.exe [-o DIR] [--force] [--keep-going]\n"
    "\n"
    "Writes the quiz inside QUIZ.exe back as DIR/quiz.toml and its media files, so that\n"
    "'zibel build DIR/quiz.toml' makes the same quiz again.\n"
    "\n"
    "  -o, --output DIR   the folder to write (default: QUIZ beside QUIZ.exe)\n"
    "  --force            replace files that already exist\n"
    "  --keep-going       extract the quiz even when its reward codes cannot be read\n"
    "                     (the source is then written without them)\n";

}  // namespace

int runExtractCommand(int argc, char** argv)
{
    useUtf8Console();
    CommandLine args("extract", kUsage);
    std::string folder;
    bool force = false;
    args.option("-o,--output", &folder, "a folder name");
    args.flag("--force", &force);
    bool keepGoing = false;
    args.flag("--keep-going", &keepGoing);
    if (const int status = args.parse(argc, argv); status >= 0)
        return status;
    if (args.positional().size() != 1)
        return args.misuse("give exactly one quiz executable");
    const std::string exePath = args.positional()[0];
    // Dropping only the last extension puts the folder beside the executable: games/tour.exe gives
    // games/tour, and tour.v2.exe gives tour.v2.
    if (folder.empty())
        folder = std::filesystem::u8path(exePath).replace_extension().u8string();

    std::string why;
    std::vector<unsigned char> exe;
    if (!readWholeFile(exePath, exe, why)) {
        std::fprintf(stderr, "%s: error: %s\n", exePath.c_str(), why.c_str());
        return 1;
    }
    // Everything is prepared before the first file is written.
    std::vector<ExtractedFile> files;
    const ExtractionResult result =
        extractQuiz(exe, std::filesystem::u8path(exePath).filename().u8string(), keepGoing, files,
                    why);
    // Unreadable reward codes have a result of their own because the user can choose to go on
    // without them, and the message says how. The other failures have no such way out and are
    // reported plainly below.
    if (result == kExtractionNoRewardCodes) {
        std::fprintf(stderr,
                     "%s: error: %s; nothing was written (--keep-going extracts the quiz "
                     "without them)\n",
                     exePath.c_str(), why.c_str());
        return 1;
    }
    if (result != kExtractionOk) {
        std::fprintf(stderr, "%s: error: %s\n", exePath.c_str(), why.c_str());
        return 1;
    }
    // Here the extraction succeeded, so a text in why is no failure: it says what was wrong with
    // the reward codes that --keep-going left out.
    if (!why.empty())
        std::fprintf(stderr, "%s: warning: %s; the source is written without them\n",
                     exePath.c_str(), why.c_str());
    std::error_code ec;
    // A folder that already exists is not an error for create_directories, so extracting into one
    // is allowed; the check below protects the files in it.
    std::filesystem::create_directories(std::filesystem::u8path(folder), ec);
    if (ec) {
        std::fprintf(stderr, "%s: error: cannot create the folder: %s\n", folder.c_str(),
                     ec.message().c_str());
        return 1;
    }
    // All names are looked up before the writing loop begins, so a clash on the last file stops
    // the run before the first is written. With --force the lookup is skipped altogether.
    if (!force)
        for (const ExtractedFile& f : files) {
            const std::filesystem::path path = std::filesystem::u8path(folder) / f.name;
            if (std::filesystem::exists(path, ec)) {
                std::fprintf(stderr,
                             "%s: error: already exists; nothing was written (use --force "
                             "to replace it)\n",
                             path.u8string().c_str());
                return 1;
            }
        }
    // Paths finished by this run, in the order written. A path is added only after its write
    // succeeded, so the list never names the file that failed.
    std::vector<std::string> written;
    for (const ExtractedFile& f : files) {
        const std::string path = (std::filesystem::u8path(folder) / f.name).u8string();
        if (!writeFileAtomically(path, f.bytes, why)) {
            std::fprintf(stderr, "%s: error: %s\n", path.c_str(), why.c_str());
            // Take back what this run wrote, so that a failed extraction leaves no half quiz.
            for (const std::string& w : written)
                std::filesystem::remove(std::filesystem::u8path(w), ec);
            return 1;
        }
        written.push_back(path);
    }
    // The list counts quiz.toml as well, hence the minus one: 8 files are reported as 7 media
    // files.
    std::printf("wrote %s with %zu media files\n",
                (std::filesystem::u8path(folder) / "quiz.toml").u8string().c_str(),
                files.size() - 1);
    return 0;
}
