// A quiz source as the decoded blocks the player reads (content/package_parser.h holds the layout),
// and a quiz the player has read turned back into a source.
#pragma once

#include <string>
#include <vector>

#include "authoring/source/quiz_source.h"
#include "content/quiz_reader.h"
#include "content/quiz_state.h"

// The decoded package of a source. In a two-slot quiz an empty second answer is written as "-", the
// player's mark of an unused second slot. Fails, with the reason, for a package that the player
// would refuse or read as another quiz (checked by parsing it with the player's own parser), and
// for a kind or hint mode that the player stores without giving it a meaning.
bool writePackageBytes(const QuizSource& quiz, std::vector<unsigned char>& bytes, std::string& why);

// The decoded reward block: one CR LF ended line for each question, the code for that score, or
// empty where the source gives none. The player reads no more lines than there are questions.
std::vector<unsigned char> writeRewardBytes(const QuizSource& quiz);

// The source of a quiz as the player read it (readQuiz with `reading`): texts, kind, counts, hints
// with the second of each pair, colour, how the package was stored, and the reward codes when they
// were read (none when they were not). Always fills `quiz`; returns false, with the reason, when no
// source says the same package: when building it would not give the player this quiz again.
bool sourceFromPlayerReading(const QuizState& state, const QuizReading& reading, QuizSource& quiz,
                             std::string& why);

// The first difference between two sources in what the package and the reward codes hold (media
// and source lines aside), for messages: "" when they hold the same quiz.
std::string packageDifference(const QuizSource& want, const QuizSource& have);
