// zibel extract: a quiz executable back into its source and media files.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "authoring/base/file_io.h"
#include "authoring/commands/command_line.h"
#include "authoring/commands/commands.h"
#include "authoring/commands/judge_text.h"
#include "authoring/exe/quiz_executable.h"
#include "authoring/package/quiz_package.h"
#include "authoring/source/quiz_media.h"
#include "authoring/source/quiz_source.h"

namespace {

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

struct OutputFile {
    std::string name;
    std::vector<unsigned char> bytes;
};

std::string numbered(const char* prefix, int j, const std::string& extension)
{
    char name[64];
    std::snprintf(name, sizeof name, "%s-%02d.%s", prefix, j, extension.c_str());
    return name;
}

// A picture's file name; a stored picture of no known format keeps its bytes under ".bin".
std::string pictureName(const char* prefix, int j, const std::vector<unsigned char>& bytes)
{
    const PictureFormat format = pictureFormat(bytes);
    return numbered(prefix, j, format == kPictureFormatUnknown ? "bin" : pictureExtension(format));
}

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
    if (folder.empty())
        folder = std::filesystem::path(exePath).replace_extension().string();

    std::string why;
    LoadedQuiz loaded;
    if (!readQuizFile(exePath, loaded, why)) {
        std::fprintf(stderr, "%s: error: %s\n", exePath.c_str(), why.c_str());
        return 1;
    }
    // The source says exactly what the player reads, or nothing is extracted.
    QuizSource quiz;
    if (!sourceFromPlayerReading(loaded.state, loaded.reading, quiz, why)) {
        std::fprintf(stderr, "%s: error: the player reads this quiz, but %s\n", exePath.c_str(),
                     why.c_str());
        return 1;
    }
    // The quiz reads without its reward codes, but a source written from it would silently build
    // a quiz without them.
    if (!loaded.reading.codes.read) {
        const std::string resource = std::string("\"") + kPackageResourceType + "\" " +
                                     std::to_string(kRewardCodesResourceId);
        const PackageResult refusal = loaded.reading.codes.refusal;
        const std::string what =
            "the reward codes could not be read (" +
            (loaded.blocks.rewards.empty() ? "no " + resource + " resource"
             : refusal != kPackageOk       ? resource + ": " + packageResultText(refusal)
                                     : resource + " does not expand, as it is or deciphered") +
            ")";
        if (!keepGoing) {
            std::fprintf(stderr,
                         "%s: error: %s; nothing was written (--keep-going extracts the quiz "
                         "without them)\n",
                         exePath.c_str(), what.c_str());
            return 1;
        }
        std::fprintf(stderr, "%s: warning: %s; the source is written without them\n",
                     exePath.c_str(), what.c_str());
    }

    // Everything is prepared before the first file is written.
    std::vector<OutputFile> files;
    for (std::size_t i = 0; i < quiz.questions.size(); ++i) {
        const int j = static_cast<int>(i) + 1;
        const QuestionMedia& m = loaded.media[i];
        QuizQuestion& q = quiz.questions[i];
        if (!m.picture.empty()) {
            q.picture.path = pictureName("question", j, m.picture);
            files.push_back({q.picture.path, m.picture});
        }
        if (!m.answerPicture.empty()) {
            q.answerPicture.path = pictureName("answer", j, m.answerPicture);
            files.push_back({q.answerPicture.path, m.answerPicture});
        }
        if (!m.clip.empty()) {
            q.clip.path = numbered("clip", j, clipExtension(m.clip));
            files.push_back({q.clip.path, m.clip});
        }
    }
    const std::string source =
        "# Extracted from " + std::filesystem::path(exePath).filename().u8string() +
        " by zibel extract; 'zibel build' on this file makes the same quiz again.\n" +
        formatQuizSource(quiz);
    files.insert(files.begin(),
                 {"quiz.toml", std::vector<unsigned char>(source.begin(), source.end())});

    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "%s: error: cannot create the folder: %s\n", folder.c_str(),
                     ec.message().c_str());
        return 1;
    }
    if (!force)
        for (const OutputFile& f : files) {
            const std::filesystem::path path = std::filesystem::path(folder) / f.name;
            if (std::filesystem::exists(path, ec)) {
                std::fprintf(stderr,
                             "%s: error: already exists; nothing was written (use --force "
                             "to replace it)\n",
                             path.string().c_str());
                return 1;
            }
        }
    std::vector<std::string> written;
    for (const OutputFile& f : files) {
        const std::string path = (std::filesystem::path(folder) / f.name).string();
        if (!writeFileAtomically(path, f.bytes, why)) {
            std::fprintf(stderr, "%s: error: %s\n", path.c_str(), why.c_str());
            // Take back what this run wrote, so that a failed extraction leaves no half quiz.
            for (const std::string& w : written)
                std::filesystem::remove(w, ec);
            return 1;
        }
        written.push_back(path);
    }
    std::printf("wrote %s with %zu media files\n",
                (std::filesystem::path(folder) / "quiz.toml").string().c_str(), files.size() - 1);
    return 0;
}
