/*
 * Turns a quiz source into media bytes and two stored blocks. The text is parsed first, then each
 * question's pictures and clip are loaded and checked, and only when no error has been reported
 * are the package and reward blocks made. Problems are gathered in the Diagnostics object instead
 * of ending the run at the first one. File access and picture checks come in through MediaFiles,
 * so the same steps serve files on disk and files held elsewhere.
 */
#include "authoring/package/quiz_assembly.h"

#include <filesystem>

#include "authoring/base/file_io.h"
#include "authoring/package/quiz_blocks.h"
#include "authoring/package/quiz_package.h"
#include "authoring/source/picture_check.h"
#include "authoring/source/quiz_media.h"
#include "board/grid_geometry.h"
#include "media/picture_fit.h"
#include "zibel_settings.h"

// Where a media file named in the source is. The source names it in UTF-8; the file functions
// take the system's narrow form (the ANSI code page on Windows).
std::string mediaPath(const QuizSource& quiz, const MediaRef& ref)
{
    return (std::filesystem::u8path(quiz.folder) / std::filesystem::u8path(ref.path)).u8string();
}

namespace {

// The player fits every picture into a box of at most 260 x 260. A picture at least twice as wide
// or as high as it is shown only makes the quiz larger.
void warnWhenOversized(const PictureCheck& check, std::size_t fileSize, const std::string& path,
                       const QuizSource& quiz, const MediaRef& ref, int question, const char* field,
                       Diagnostics& d)
{
    // Without both sides there is no size to fit or compare.
    if (check.width == 0 || check.height == 0)
        return;
    const FittedSize shown =
        fitIntoBox(static_cast<int>(check.width), static_cast<int>(check.height), kPictureBoxSide,
                   kPictureBoxSide);
    // Both sides must stay under twice the shown size to pass: shown 260 wide, a picture of 519
    // passes and one of 520 gets the warning, even if its height is fine.
    if (check.width < 2u * static_cast<unsigned>(shown.width) &&
        check.height < 2u * static_cast<unsigned>(shown.height))
        return;
    d.warning(quiz.file, ref.line,
              fieldPrefix(question, field) + path + " is " + std::to_string(check.width) + " x " +
                  std::to_string(check.height) + " pixels (" + std::to_string(fileSize) +
                  " bytes), but the player shows it at most " + std::to_string(shown.width) +
                  " x " + std::to_string(shown.height) +
                  "; scaled down to that size it would make the quiz smaller");
}

// Reads one media file named by the source; a missing, empty or unshowable file is an error on
// the line that names it.
void loadMedia(const QuizSource& quiz, const MediaRef& ref, int question, const char* field,
               bool isPicture, const MediaFiles& files, std::vector<unsigned char>& bytes,
               Diagnostics& d)
{
    // A question need not name every kind of media; bytes then stays empty and nothing is
    // reported.
    if (!ref.given())
        return;
    const std::string path = mediaPath(quiz, ref);
    std::string why;
    // The reader's sentence already names the file, so the path is not added here as it is in the
    // messages below.
    if (!files.read(path, bytes, why)) {
        d.error(quiz.file, ref.line, fieldPrefix(question, field) + why);
        return;
    }
    if (bytes.empty()) {
        d.error(quiz.file, ref.line, fieldPrefix(question, field) + path + " is empty");
        return;
    }
    if (isPicture) {
        checkQuizPicture(bytes, files.checkPicture(path, bytes), quiz, ref, question, field, d);
    } else {
        // A clip's problem is only a warning, so unlike a picture's it does not keep the blocks
        // from being stored.
        const std::string problem = clipProblem(bytes);
        if (!problem.empty())
            d.warning(quiz.file, ref.line, fieldPrefix(question, field) + path + " is " + problem);
    }
}

}  // namespace

// Works on a check made beforehand and decodes nothing itself, so a caller can pass a result it
// has kept. The size warning is given only for a picture without a problem, so one picture never
// gets both messages.
void checkQuizPicture(const std::vector<unsigned char>& bytes, const PictureCheck& check,
                      const QuizSource& quiz, const MediaRef& ref, int question, const char* field,
                      Diagnostics& d)
{
    const std::string path = mediaPath(quiz, ref);
    if (!check.problem.empty())
        d.error(quiz.file, ref.line, fieldPrefix(question, field) + path + " is " + check.problem);
    else
        warnWhenOversized(check, bytes.size(), path, quiz, ref, question, field, d);
}

bool assembleQuiz(const std::string& sourcePath, bool plain, QuizSource& quiz,
                  std::vector<QuestionMedia>& media, QuizBlocks& blocks, Diagnostics& d)
{
    std::string text;
    // When the source cannot be read, the second call is skipped, and quiz, media and blocks stay
    // as the caller passed them.
    return readSourceText(sourcePath, text, d) &&
           assembleQuizText(text, sourcePath,
                            {readWholeFile,
                             [](const std::string&, const std::vector<unsigned char>& bytes) {
                                 // The path is ignored because nothing is kept between calls: each
                                 // picture is checked from its bytes every time.
                                 return checkPicture(bytes);
                             }},
                            plain, quiz, media, blocks, d);
}

bool assembleQuizText(const std::string& text, const std::string& sourcePath,
                      const MediaFiles& files, bool plain, QuizSource& quiz,
                      std::vector<QuestionMedia>& media, QuizBlocks& blocks, Diagnostics& d)
{
    // The result is kept instead of returned at once, so that the media of the questions that did
    // parse are still checked.
    const bool read = parseQuizSource(text, sourcePath, quiz, d);
    // plain can only turn enciphering off; when it is false, the source's own setting stands. This
    // must come before the blocks are stored, as both storeBlock calls read the setting.
    if (plain)
        quiz.enciphered = false;

    // Starts every question with empty media and drops what an earlier run left, so media[i]
    // belongs to questions[i].
    media.assign(quiz.questions.size(), QuestionMedia());
    for (std::size_t i = 0; i < quiz.questions.size(); ++i) {
        const QuizQuestion& q = quiz.questions[i];
        // Messages count questions from 1, the index from 0.
        const int n = static_cast<int>(i) + 1;
        loadMedia(quiz, q.picture, n, "picture", true, files, media[i].picture, d);
        loadMedia(quiz, q.answerPicture, n, "answer_picture", true, files, media[i].answerPicture,
                  d);
        loadMedia(quiz, q.clip, n, "clip", false, files, media[i].clip, d);
    }
    // The result tells only whether the source parsed: a missing picture still gives true here, so
    // callers must also ask d for errors before using the blocks. Errors already in d before the
    // call stop the work here too.
    if (d.hasErrors())
        return read;

    StoredBlock package, rewards;
    std::vector<unsigned char> packageBytes;
    std::string why;
    if (!writePackageBytes(quiz, packageBytes, why))
        d.error(sourcePath, 0, "the quiz package cannot be written: " + why);
    else if (!storeBlock(packageBytes, quiz.enciphered, kPackageKeyPosition, package, why))
        d.error(sourcePath, 0, "the quiz package is too large: " + why);
    // Tried even when the package failed, so one run reports both. The rewards are enciphered from
    // key position 0 and the package from kPackageKeyPosition; a reader must start each block at
    // the same position.
    if (!storeBlock(writeRewardBytes(quiz), quiz.enciphered, 0, rewards, why))
        d.error(sourcePath, 0, "the reward codes are too large: " + why);
    blocks.package = package.bytes;
    blocks.packageDecoded = package.decodedSize;
    blocks.rewards = rewards.bytes;
    blocks.rewardsDecoded = rewards.decodedSize;
    return read;
}
