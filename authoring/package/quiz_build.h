// The quiz executable of an assembled quiz: a copy of the player with the quiz's resources, read
// back through the player's reader before it is given out. `zibel build` and the studio both make
// their executables here, so the two are the same bytes for the same files.
#pragma once

#include <string>
#include <vector>

#include "authoring/base/diagnostics.h"
#include "authoring/exe/quiz_executable.h"
#include "authoring/source/quiz_source.h"

// Checks that player holds a Zibel player and takes its signature off (a signature would not fit
// the quiz made of it). False, with the reason as an error on playerName, when it is not one.
bool acceptPlayer(std::vector<unsigned char>& player, const std::string& playerName,
                  Diagnostics& d);

// Writes the quiz into the accepted player and reads it back as the player will. False, with the
// reason as an error (on playerName when the player cannot take it, on outputName when the
// result does not read back as built), and exe empty.
bool writeQuizExecutable(const std::vector<unsigned char>& player, const std::string& playerName,
                         const QuizSource& quiz, const QuizBlocks& blocks,
                         const std::vector<QuestionMedia>& media, const std::string& outputName,
                         std::vector<unsigned char>& exe, Diagnostics& d);

// A warning on outputName when the quiz is larger than mail and file-sharing services take.
void warnWhenLarge(const std::vector<unsigned char>& exe, const std::string& outputName,
                   Diagnostics& d);
