// The builder's last check: the executable it is about to write, read back the way the player
// reads it, must give exactly the quiz that was asked for.
#pragma once

#include <string>
#include <vector>

#include "authoring/exe/quiz_executable.h"

// Reads the quiz back out of exe through the player's own reader (content/quiz_reader.h) with this
// build's built-in block: its blocks must be stored as asked (enciphered or plain) and read as the
// quiz that was built, and its media must be the files given, byte for byte. False with the first
// difference when anything is not as built.
bool verifyQuizExecutable(const std::vector<unsigned char>& exe, const QuizSource& quiz,
                          const std::vector<QuestionMedia>& media, std::string& why);
