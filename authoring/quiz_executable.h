// A quiz inside a player executable: the resources a quiz owns, written from a source and its
// media, and read back for extract and info.
//
// Resources of a quiz:
//   "PATCH" 104  the package, "PATCH" 105  the reward codes (both compressed, maybe enciphered)
//   "IMG" 400+j  question picture of question j (BMP, JPEG, GIF with exchanged nibbles), or the
//                clip of question j in audio and video quizzes (unchanged)
//   "IMG" 10400+j  answer picture of question j (exchanged nibbles)
//   RT_RCDATA 400+j, 10400+j  the same pictures when they are PNG files (unchanged)
#pragma once

#include <string>
#include <vector>

#include "authoring/pe_resources.h"
#include "authoring/quiz_source.h"
#include "content/quiz_state.h"

constexpr int kPackageResourceId = 104;
constexpr int kRewardResourceId = 105;
constexpr int kQuestionMediaBase = 400;
constexpr int kAnswerPictureBase = 10400;

// The file bytes of one question's media; empty when it has none.
struct QuestionMedia {
    std::vector<unsigned char> picture;
    std::vector<unsigned char> answerPicture;
    std::vector<unsigned char> clip;
};

struct QuizBlocks {
    std::vector<unsigned char> package;  // as stored
    std::vector<unsigned char> rewards;
    std::size_t packageDecoded = 0;
    std::size_t rewardsDecoded = 0;
};

// The resource that marks an executable as a Zibel player (RT_RCDATA "ZIBELPLAYER", from
// app/resources/player.rc). Quizzes keep it, since they are copies of the player.
ResourceEntry playerMarkerResource();

// Does the executable with these resources carry the player's marker?
bool isZibelPlayer(const std::vector<ResourceEntry>& entries);

// Does this resource belong to the quiz (so that a new quiz replaces it)?
bool isQuizResource(const ResourceEntry& entry);

// The player's resources with the quiz's replaced by the given blocks and media.
std::vector<ResourceEntry> quizResourceSet(const std::vector<ResourceEntry>& player,
                                           const QuizSource& quiz, const QuizBlocks& blocks,
                                           const std::vector<QuestionMedia>& media);

struct LoadedQuiz {
    QuizSource source;  // texts and settings; media paths left empty
    std::vector<QuestionMedia> media;
    QuizBlocks blocks;
    std::vector<unsigned char> decodedPackage;
    std::vector<unsigned char> decodedRewards;
    bool rewardsFound = false;
    bool rewardsEnciphered = false;
};

// Reads the quiz of a player executable. False, with the reason, when it holds no quiz or its
// blocks do not expand.
bool readQuizExecutable(const std::vector<unsigned char>& exe, LoadedQuiz& quiz, std::string& why);

// The same for the executable file at path.
bool readQuizFile(const std::string& path, LoadedQuiz& quiz, std::string& why);
