// A quiz inside a player executable: the resources a quiz owns (content/package_format.h), written
// from a source and its media, and read back for extract and info through the player's own reader.
// Pictures in BMP, JPEG and GIF are stored as "IMG" resources with exchanged nibbles, PNG pictures
// unchanged as RT_RCDATA; clips unchanged as "IMG".
#pragma once

#include <string>
#include <vector>

#include "authoring/exe/pe_resources.h"
#include "authoring/source/quiz_source.h"
#include "content/package_format.h"
#include "content/quiz_reader.h"
#include "content/quiz_state.h"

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

// A quiz as the player reads it at startup, with this build's built-in block.
struct LoadedQuiz {
    QuizState state;
    QuizReading reading;
    LoadOutcome outcome = kLoadOk;  // kLoadOk, or kLoadRewardCodesFailed
    std::vector<QuestionMedia> media;
    QuizBlocks blocks;

    LoadedQuiz() = default;
    LoadedQuiz(const LoadedQuiz&) = delete;
    LoadedQuiz& operator=(const LoadedQuiz&) = delete;
};

// Reads the quiz of a player executable into a LoadedQuiz fresh from construction. False, with the
// reason, when it holds no quiz or the player would not read its package.
bool readQuizExecutable(const std::vector<unsigned char>& exe, LoadedQuiz& quiz, std::string& why);

// The same for the executable file at path.
bool readQuizFile(const std::string& path, LoadedQuiz& quiz, std::string& why);
