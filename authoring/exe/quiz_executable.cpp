#include "authoring/exe/quiz_executable.h"

#include "authoring/base/cp1252.h"
#include "authoring/base/file_io.h"
#include "authoring/source/quiz_media.h"
#include "zibel_settings.h"

namespace {

const ResourceName kPatchType = ResourceName::fromText(kPackageResourceType);
const ResourceName kImgType = ResourceName::fromText(kMediaResourceType);
const ResourceName kRawType = ResourceName::fromNumber(kResourceTypeRawData);
const ResourceName kPlayerMarkerName = ResourceName::fromText("ZIBELPLAYER");
const char kPlayerMarkerText[] = "Zibel quiz player";

bool isMediaNumber(unsigned short n)
{
    return (n > kQuestionMediaBase && n <= kQuestionMediaBase + kMaxQuestions) ||
           (n > kAnswerPictureBase && n <= kAnswerPictureBase + kMaxQuestions);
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
    bool exchanged = false;
    std::vector<unsigned char> stored = storedPicture(file, &exchanged);
    putResource(entries, exchanged ? kImgType : kRawType, number(id), std::move(stored));
}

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
    return entry.type == kRawType && entry.name.isNumber && isMediaNumber(entry.name.number);
}

std::vector<ResourceEntry> quizResourceSet(const std::vector<ResourceEntry>& player,
                                           const QuizSource& quiz, const QuizBlocks& blocks,
                                           const std::vector<QuestionMedia>& media)
{
    std::vector<ResourceEntry> entries;
    for (const ResourceEntry& e : player)
        if (!isQuizResource(e))
            entries.push_back(e);
    putResource(entries, kPatchType, number(kPackageResourceId), blocks.package);
    putResource(entries, kPatchType, number(kRewardCodesResourceId), blocks.rewards);
    for (std::size_t i = 0; i < media.size(); ++i) {
        const int j = static_cast<int>(i) + 1;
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
    std::vector<ResourceEntry> entries;
    if (!readResources(exe.data(), exe.size(), entries, why))
        return false;
    const ResourceEntry* package = findResource(entries, kPatchType, number(kPackageResourceId));
    if (!package || package->data.empty()) {
        why = std::string("it holds no quiz (no \"") + kPackageResourceType + "\" " +
              std::to_string(kPackageResourceId) + " resource)";
        return false;
    }
    quiz.blocks.package = package->data;
    const ResourceEntry* rewards =
        findResource(entries, kPatchType, number(kRewardCodesResourceId));
    if (rewards)
        quiz.blocks.rewards = rewards->data;

    const StoredBytes builtIn{kBuiltInBlock, kBuiltInBlockSize};
    const StoredBytes packageBytes{quiz.blocks.package.data(),
                                   static_cast<int>(quiz.blocks.package.size())};
    const StoredBytes codeBytes{quiz.blocks.rewards.data(),
                                static_cast<int>(quiz.blocks.rewards.size())};
    std::string told;
    quiz.outcome = readQuiz(
        &quiz.state, builtIn, packageBytes, codeBytes,
        [](void* context, const char* message) { *static_cast<std::string*>(context) = message; },
        &told, &quiz.reading);
    if (quiz.outcome != kLoadOk && quiz.outcome != kLoadRewardCodesFailed) {
        const PackageResult refusal = quiz.reading.package.refusal;
        why = std::string("the player would not read its quiz package: ") +
              (refusal != kPackageOk ? packageResultText(refusal)
                                     : "it does not expand, as it is or deciphered with this "
                                       "build's key") +
              " (it would say \"" + cp1252ToUtf8(told) + "\")";
        return false;
    }
    quiz.blocks.packageDecoded = static_cast<std::size_t>(quiz.reading.package.decodedLength);
    quiz.blocks.rewardsDecoded = static_cast<std::size_t>(quiz.reading.codes.decodedLength);

    const int count = quiz.state.questionCount;
    const bool clips = quiz.state.kind == kKindAudio || quiz.state.kind == kKindVideo;
    quiz.media.resize(count);
    for (int j = 1; j <= count; ++j) {
        QuestionMedia& m = quiz.media[j - 1];
        if (clips) {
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
