/*
 * Turns a quiz and its media into the resource list of a player executable, and reads such a list
 * back into a quiz. Both directions share the same resource types and id arithmetic, so a change
 * on one side must be matched on the other. Writing starts from the player's resources, drops
 * those a quiz owns and adds the new blocks and media. Reading expands the package first, because
 * its question count and kind decide which media ids are looked up and how.
 */
#include "authoring/quiz_executable.h"

#include "authoring/file_io.h"
#include "authoring/quiz_blocks.h"
#include "authoring/quiz_media.h"
#include "authoring/quiz_package.h"
#include "zibel_settings.h"

namespace {

const ResourceName kPatchType = ResourceName::fromText("PATCH");
const ResourceName kImgType = ResourceName::fromText("IMG");
const ResourceName kRawType = ResourceName::fromNumber(kResourceTypeRawData);
const ResourceName kPlayerMarkerName = ResourceName::fromText("ZIBELPLAYER");
const char kPlayerMarkerText[] = "Zibel quiz player";

// Both bases are exclusive because questions count from 1: question 1 owns 401 and 10401, while
// 400 and 10400 belong to no question.
bool isMediaNumber(unsigned short n)
{
    return (n > kQuestionMediaBase && n <= kQuestionMediaBase + kQuizMaxQuestions) ||
           (n > kAnswerPictureBase && n <= kAnswerPictureBase + kQuizMaxQuestions);
}

ResourceName number(int n)
{
    return ResourceName::fromNumber(static_cast<unsigned short>(n));
}

// A picture as the player reads it: PNG raw under RT_RCDATA, anything else as "IMG" with
// exchanged nibbles.
void putPicture(std::vector<ResourceEntry>& entries, int id, const std::vector<unsigned char>& file)
{
    if (file.empty())
        return;
    // A JPEG as the question picture of question 3 becomes "IMG" 403 with its nibbles exchanged, a
    // PNG becomes RT_RCDATA 403 byte for byte. getPicture relies on the type to know whether the
    // exchange must be undone.
    if (pictureFormat(file) == PictureFormat::Png) {
        putResource(entries, kRawType, number(id), file);
    } else {
        // The exchange works in place, so it runs on a copy and the caller's picture stays as it
        // was.
        std::vector<unsigned char> stored = file;
        exchangeNibbles(stored);
        putResource(entries, kImgType, number(id), std::move(stored));
    }
}

// Undoes putPicture: looks under "IMG" first, then under RT_RCDATA, and gives an empty vector when
// neither holds the id.
std::vector<unsigned char> getPicture(const std::vector<ResourceEntry>& entries, int id)
{
    if (const ResourceEntry* e = findResource(entries, kImgType, number(id))) {
        std::vector<unsigned char> file = e->data;
        exchangeNibbles(file);
        return file;
    }
    if (const ResourceEntry* e = findResource(entries, kRawType, number(id)))
        return e->data;
    return {};
}

}  // namespace

ResourceEntry playerMarkerResource()
{
    // sizeof counts the terminating zero, so the marker's data is the 17 characters of the text
    // and one zero byte.
    return ResourceEntry{kRawType,
                         kPlayerMarkerName,
                         kResourceLanguageNeutral,
                         {kPlayerMarkerText, kPlayerMarkerText + sizeof kPlayerMarkerText}};
}

bool isZibelPlayer(const std::vector<ResourceEntry>& entries)
{
    return findResource(entries, kRawType, kPlayerMarkerName) != nullptr;
}

bool isQuizResource(const ResourceEntry& entry)
{
    if (entry.type == kPatchType || entry.type == kImgType)
        return true;
    // RT_RCDATA also holds resources of the player itself, so here only numbers in the media
    // ranges count as the quiz's. The marker has a name instead of a number and is therefore kept.
    return entry.type == kRawType && entry.name.isNumber && isMediaNumber(entry.name.number);
}

std::vector<ResourceEntry> quizResourceSet(const std::vector<ResourceEntry>& player,
                                           const QuizSource& quiz, const QuizBlocks& blocks,
                                           const std::vector<QuestionMedia>& media)
{
    std::vector<ResourceEntry> entries;
    // The old quiz's resources are left out by type and number, not by what the new quiz replaces;
    // otherwise a quiz with fewer questions would keep pictures of the one before it.
    for (const ResourceEntry& e : player)
        if (!isQuizResource(e))
            entries.push_back(e);
    putResource(entries, kPatchType, number(kPackageResourceId), blocks.package);
    putResource(entries, kPatchType, number(kRewardResourceId), blocks.rewards);
    for (std::size_t i = 0; i < media.size(); ++i) {
        const int j = static_cast<int>(i) + 1;
        // Clips share their ids with question pictures, and only the quiz's kind tells which of
        // the two an entry holds. A question picture given in an audio or video quiz is not
        // written.
        if (quiz.kind == kKindAudio || quiz.kind == kKindVideo) {
            if (!media[i].clip.empty())
                putResource(entries, kImgType, number(kQuestionMediaBase + j), media[i].clip);
        } else {
            putPicture(entries, kQuestionMediaBase + j, media[i].picture);
        }
        putPicture(entries, kAnswerPictureBase + j, media[i].answerPicture);
    }
    return entries;
}

bool readQuizExecutable(const std::vector<unsigned char>& exe, LoadedQuiz& quiz, std::string& why)
{
    // Nothing of an earlier load survives, but after a failure further down quiz may be partly
    // filled.
    quiz = LoadedQuiz{};
    std::vector<ResourceEntry> entries;
    if (!readResources(exe.data(), exe.size(), entries, why))
        return false;
    const ResourceEntry* package = findResource(entries, kPatchType, number(kPackageResourceId));
    if (!package || package->data.empty()) {
        why = "it holds no quiz (no \"PATCH\" 104 resource)";
        return false;
    }
    quiz.blocks.package = package->data;
    std::vector<unsigned char> decoded;
    bool enciphered;
    if (!expandBlock(package->data, kPackageKeyPosition, decoded, enciphered)) {
        why = "its quiz package does not expand, as it is or deciphered with this build's key";
        return false;
    }
    quiz.blocks.packageDecoded = decoded.size();
    quiz.decodedPackage = decoded;
    quiz.source.enciphered = enciphered;
    if (!readPackageBytes(decoded, quiz.source, why))
        return false;

    // Rewards are optional: when the block is absent or does not expand, rewardsFound stays false
    // and the load still succeeds.
    if (const ResourceEntry* rewards =
            findResource(entries, kPatchType, number(kRewardResourceId))) {
        quiz.blocks.rewards = rewards->data;
        if (expandBlock(rewards->data, 0, decoded, quiz.rewardsEnciphered)) {
            quiz.rewardsFound = true;
            quiz.blocks.rewardsDecoded = decoded.size();
            quiz.decodedRewards = decoded;
            readRewardBytes(decoded, quiz.source);
        }
    }

    const int count = static_cast<int>(quiz.source.questions.size());
    // Each question gets an entry, even one without media, so that index j - 1 exists for each
    // question number j.
    quiz.media.resize(count);
    for (int j = 1; j <= count; ++j) {
        QuestionMedia& m = quiz.media[j - 1];
        if (quiz.source.kind == kKindAudio || quiz.source.kind == kKindVideo) {
            if (const ResourceEntry* e =
                    findResource(entries, kImgType, number(kQuestionMediaBase + j)))
                m.clip = e->data;
        } else {
            m.picture = getPicture(entries, kQuestionMediaBase + j);
        }
        m.answerPicture = getPicture(entries, kAnswerPictureBase + j);
    }
    return true;
}

bool readQuizFile(const std::string& path, LoadedQuiz& quiz, std::string& why)
{
    std::vector<unsigned char> exe;
    return readWholeFile(path, exe, why) && readQuizExecutable(exe, quiz, why);
}
