// The starter quizzes that `zibel new` writes: a commented source of each kind, in French, with
// placeholder media drawn by the tool, which `zibel build` turns into a quiz as it stands.
#pragma once

#include <string>
#include <vector>

struct StarterFile {
    std::string path;  // relative to the quiz folder, '/' between folders
    std::vector<unsigned char> bytes;
};

// quiz.toml first, then its media files. `kind` is one of the kinds of quiz_source.h.
std::vector<StarterFile> starterQuiz(int kind);
