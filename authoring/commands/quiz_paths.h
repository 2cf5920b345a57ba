// What the commands take a quiz file to be, and the name they give their output by default.
#pragma once

#include <string>

// True when the commands read path as a quiz source, false when they read it as a built quiz.
// Every Windows executable begins with the two bytes "MZ"; no quiz source does, since its keys
// are all in lower case. The name plays no part: quiz.txt is whatever its bytes are. A file that
// cannot be read counts as a source, whose reader then says why it cannot be read.
bool isQuizSource(const std::string& path);

// NAME + extension in the current folder, NAME being the input's own name, or its folder's name
// for a source called quiz.toml: examples/capitales/quiz.toml gives capitales.exe. The player
// keeps its progress in NAME.txt in the folder it runs in, so quizzes get names of their own.
std::string defaultOutput(const std::string& input, const char* extension);
