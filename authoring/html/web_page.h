// The web page of a quiz: the page template of web/ (with the core module, script and style) and
// the quiz as its executable stores it, in a data block that no browser runs.
#pragma once

#include <string>
#include <vector>

#include "authoring/exe/quiz_executable.h"

// Whether this build of the tool holds the page's core module (emcc was found).
bool webPageAvailable();

struct WebQuiz {
    std::vector<unsigned char> builtIn;  // the built-in block, as the player's data holds it
    QuizBlocks blocks;                   // package and reward codes as stored
    std::vector<QuestionMedia> media;    // file bytes, one entry per question
    std::string progressName;            // the progress file "Sauver" writes (UTF-8)
};

// The page's bytes. Pictures go in as the executable stores them (exchanged nibbles, PNG as it
// is) and clips unchanged; the page's core restores the pictures.
std::vector<unsigned char> webPageBytes(const WebQuiz& quiz);

// The quiz's identity, under which the page keeps its answers in the browser: a hash of the
// stored blocks, as 16 hexadecimal digits.
std::string webQuizIdentity(const QuizBlocks& blocks);

// The clip's MIME type for the browser, from the format the player gives it.
const char* clipMimeType(const std::vector<unsigned char>& clip);

// True for the clip formats that browsers do not play (MPEG, AVI, WMV, MIDI).
bool browserCannotPlay(const std::vector<unsigned char>& clip);
