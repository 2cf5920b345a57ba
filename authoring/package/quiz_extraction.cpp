/*
 * Turns a built quiz executable back into quiz.toml and its media files, held in memory.
 * extractQuiz lets the player's reader fill one LoadedQuiz, converts that reading into a
 * QuizSource, then sets each question's media paths while it adds the matching files. The source
 * text is formatted last, because it has to name those paths, and is put in front of the media. A
 * refusal returns before anything is added to files.
 */
#include "authoring/package/quiz_extraction.h"

#include <cstdio>

#include "authoring/exe/quiz_executable.h"
#include "authoring/package/quiz_package.h"
#include "authoring/source/quiz_media.h"
#include "authoring/source/quiz_source.h"

namespace {

std::string numbered(const char* prefix, int j, const std::string& extension)
{
    char name[64];
    // %02d pads to two digits but does not cut longer numbers: 1 gives question-01.png and 100
    // gives question-100.png.
    std::snprintf(name, sizeof name, "%s-%02d.%s", prefix, j, extension.c_str());
    return name;
}

// A picture's file name; a stored picture of no known format keeps its bytes under ".bin".
std::string pictureName(const char* prefix, int j, const std::vector<unsigned char>& bytes)
{
    const PictureFormat format = pictureFormat(bytes);
    return numbered(prefix, j, format == kPictureFormatUnknown ? "bin" : pictureExtension(format));
}

// Why the reward codes could not be read, for the messages.
std::string rewardCodesProblem(const LoadedQuiz& loaded)
{
    const std::string resource = std::string("\"") + kPackageResourceType + "\" " +
                                 std::to_string(kRewardCodesResourceId);
    // Three cases, tried in this order: no block at all, a block refused with a known result, and
    // a block that has no refusal but still was not read.
    const PackageResult refusal = loaded.reading.codes.refusal;
    return "the reward codes could not be read (" +
           (loaded.blocks.rewards.empty() ? "no " + resource + " resource"
            : refusal != kPackageOk       ? resource + ": " + packageResultText(refusal)
                                          : resource + " does not expand, as it is or deciphered") +
           ")";
}

}  // namespace

ExtractionResult extractQuiz(const std::vector<unsigned char>& exe, const std::string& exeName,
                             bool keepGoing, std::vector<ExtractedFile>& files, std::string& why)
{
    files.clear();
    why.clear();
    LoadedQuiz loaded;
    if (!readQuizExecutable(exe, loaded, why))
        return kExtractionNotQuiz;
    // The source says exactly what the player reads, or nothing is extracted.
    QuizSource quiz;
    if (!sourceFromPlayerReading(loaded.state, loaded.reading, quiz, why)) {
        why = "the player reads this quiz, but " + why;
        return kExtractionNoSource;
    }
    // Cleared so that text in why together with kExtractionOk can only come from the reward codes
    // below.
    why.clear();
    // The quiz reads without its reward codes, but a source written from it would silently build
    // a quiz without them.
    if (!loaded.reading.codes.read) {
        why = rewardCodesProblem(loaded);
        if (!keepGoing)
            return kExtractionNoRewardCodes;
    }

    for (std::size_t i = 0; i < quiz.questions.size(); ++i) {
        const int j = static_cast<int>(i) + 1;
        // Media belong to questions by index, while file numbers start at 1, so index 0 gives
        // question-01. Empty bytes mean that the question has no such file, and its path is then
        // not set here.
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
    const std::string source = "# Extracted from " + exeName +
                               " by zibel extract; 'zibel build' on this file makes the same "
                               "quiz again.\n" +
                               formatQuizSource(quiz);
    files.insert(files.begin(),
                 {"quiz.toml", std::vector<unsigned char>(source.begin(), source.end())});
    return kExtractionOk;
}
