// The builder's last check: the executable it is about to write, read back the way the player
// reads it, must give exactly the quiz that was asked for.
#pragma once

#include <string>
#include <vector>

#include "authoring/quiz_executable.h"

// Reads the quiz back out of exe (blocks expanded as the player expands them, the package and
// reward codes parsed by the player's own parser, media compared byte for byte). False with the
// first difference when anything is not as built.
bool verifyQuizExecutable(const std::vector<unsigned char>& exe, const QuizSource& quiz,
                          const std::vector<QuestionMedia>& media, std::string& why);
