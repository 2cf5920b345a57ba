// The web page of a quiz: the page template of web/ (with the core module, script and style) and
// the quiz as its executable stores it, in a data block that no browser runs.
#pragma once

#include <string>
#include <vector>

#include "authoring/base/diagnostics.h"
#include "authoring/exe/quiz_executable.h"
#include "authoring/source/quiz_source.h"

// Whether this build of the tool holds the page's core module (emcc was found).
bool webPageAvailable();

struct WebQuiz {
    std::vector<unsigned char> builtIn;  // the built-in block, as the player's data holds it
    QuizBlocks blocks;                   // package and reward codes as stored
    std::vector<QuestionMedia> media;    // file bytes, one entry per question
    std::string progressName;            // the progress file "Sauver" writes (UTF-8)
    bool remember = true;                // answers kept in the browser between visits
    std::string scorm;                   // "1.2" or "2004" in a SCORM package: the page looks
                                         // for the platform's API; "" for none
};

// Checks the quiz of a page: its blocks must read in the page as they read in the player (an
// error on file), and each clip that browsers do not play gets a warning, on the source's line
// for it when the page is made from a source.
void checkWebQuiz(const WebQuiz& page, const QuizSource* source, const std::string& file,
                  Diagnostics& d);

// The page's data block: the JSON that the page library (web/page_library.js) plays.
std::string webQuizData(const WebQuiz& quiz);

// The page's bytes. Pictures go in as the executable stores them (exchanged nibbles, PNG as it
// is) and clips unchanged; the page's core restores the pictures.
std::vector<unsigned char> webPageBytes(const WebQuiz& quiz);

// The quiz's title as the player shows it, in UTF-8 ("" when the blocks do not read).
std::string webQuizTitle(const WebQuiz& quiz);

// The quiz's kind (0 text, 1 pictures, 2 audio, 3 video; -1 when the blocks do not read).
int webQuizKind(const WebQuiz& quiz);

// The quiz's identity, under which the page keeps its answers in the browser: a hash of the
// stored blocks, as 16 hexadecimal digits.
std::string webQuizIdentity(const QuizBlocks& blocks);

// The clip's MIME type for the browser, from the format the player gives it.
const char* clipMimeType(const std::vector<unsigned char>& clip);

// True for the clip formats that browsers do not play (MPEG, AVI, WMV, MIDI); WAV, MP3 and
// MP4 (which only the page holds, converted) play.
bool browserCannotPlay(const std::vector<unsigned char>& clip);

// Whether the clip is an MP4 file (an ISO media file: "ftyp" at byte 4).
bool isMp4Clip(const std::vector<unsigned char>& clip);

// Where a message about the clip of question i (from 0) goes, and how it names the clip: the
// source's file, line and path for it, or the quiz file and "the clip".
struct ClipPlace {
    std::string file;
    int line = 0;
    std::string name;
};
ClipPlace clipPlace(const QuizSource* source, const std::string& file, std::size_t i);
