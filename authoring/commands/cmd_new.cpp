// zibel new: a starter quiz source with its placeholder media, ready to build.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "authoring/base/file_io.h"
#include "authoring/commands/command_line.h"
#include "authoring/commands/commands.h"
#include "authoring/commands/console_utf8.h"
#include "authoring/source/quiz_source.h"
#include "authoring/source/starter_quiz.h"
#include "content/package_format.h"

namespace {

// The starter files come from starterQuiz as paths and bytes in memory, with nothing on disk until
// the kind and the folder have been accepted. Two passes over that list follow: the first looks
// for any file in the way, the second makes the folders and writes. Keeping the passes apart lets
// a clash stop the command before it changes the folder.
const char kUsage[] =
    "usage: zibel new DIR [--kind text|picture|audio|video]\n"
    "\n"
    "Writes a starter quiz into the folder DIR: DIR/quiz.toml, whose French comments explain\n"
    "each field, and the pictures, sounds or films it names, drawn by the tool. It builds as it\n"
    "stands (zibel build DIR/quiz.toml); change its texts and media to make your own quiz.\n"
    "DIR is made if needed; no file already in it is replaced.\n"
    "\n"
    "  --kind KIND   text (the default), picture, audio or video\n";

}  // namespace

int runNewCommand(int argc, char** argv)
{
    useUtf8Console();
    CommandLine args("new", kUsage);
    std::string kindText = "text";
    args.option("--kind", &kindText, "text, picture, audio or video");
    if (const int status = args.parse(argc, argv); status >= 0)
        return status;
    if (args.positional().size() != 1)
        return args.misuse("give exactly one folder");
    // Compares the word with the name of each kind from 0 to kLastKind, so the accepted words are
    // those that kindName gives. The match is exact, and -1 is left when none fits: "Audio" with a
    // capital is refused if the name is "audio".
    int kind = -1;
    for (int k = 0; k <= kLastKind; ++k)
        if (kindText == kindName(k))
            kind = k;
    if (kind < 0)
        return args.misuse("--kind needs text, picture, audio or video");

    const std::filesystem::path folder = std::filesystem::u8path(args.positional()[0]);
    const std::vector<StarterFile> files = starterQuiz(kind);
    // Nothing is written when any file is in the way, so that no quiz is half replaced.
    for (const StarterFile& f : files) {
        const std::filesystem::path path = folder / std::filesystem::u8path(f.path);
        std::error_code ec;
        // A path that cannot be examined is treated like one that exists. A missing file does not
        // set ec, so only real trouble, such as a denied folder, stops the run here.
        if (std::filesystem::exists(path, ec) || ec) {
            std::fprintf(stderr,
                         "zibel new: %s already exists; choose another folder or move it away\n",
                         path.u8string().c_str());
            return 1;
        }
    }
    for (const StarterFile& f : files) {
        const std::filesystem::path path = folder / std::filesystem::u8path(f.path);
        std::error_code ec;
        // Done for each file because a starter file's path may lie in a subfolder of DIR. Making a
        // folder that is already there is no error, so repeats do no harm.
        std::filesystem::create_directories(path.parent_path(), ec);
        std::string why;
        if (ec) {
            std::fprintf(stderr, "zibel new: cannot make the folder %s: %s\n",
                         path.parent_path().u8string().c_str(), ec.message().c_str());
            return 1;
        }
        if (!writeFileAtomically(path.u8string(), f.bytes, why)) {
            std::fprintf(stderr, "zibel new: %s\n", why.c_str());
            return 1;
        }
    }
    const std::string source = (folder / "quiz.toml").u8string();
    std::string media;
    // One of the files is quiz.toml itself, so 4 files are announced as 3 media files. With
    // quiz.toml alone the phrase is left out.
    if (files.size() > 1)
        media = " and " + std::to_string(files.size() - 1) + " media files";
    std::printf("wrote %s%s: a %s quiz of 3 questions\n"
                "next: edit it, then  zibel build %s  and  zibel check %s\n",
                source.c_str(), media.c_str(), kindName(kind), source.c_str(), source.c_str());
    return 0;
}
