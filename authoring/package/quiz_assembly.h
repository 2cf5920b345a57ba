// A quiz source with its media files, made into what a quiz executable carries: the media bytes
// and the stored (compressed, maybe enciphered) package and reward blocks. `zibel build` writes
// them into a player, `zibel html` into a web page.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "authoring/base/diagnostics.h"
#include "authoring/exe/quiz_executable.h"
#include "authoring/source/picture_check.h"
#include "authoring/source/quiz_source.h"

// Where a media file named in the source is, in the file functions' narrow form.
std::string mediaPath(const QuizSource& quiz, const MediaRef& ref);

// Reports one picture's check as the build does (source/picture_check.h): an error when the
// player cannot show it, a warning when it is far larger than the player shows it. ref is the
// source line naming it.
void checkQuizPicture(const std::vector<unsigned char>& bytes, const PictureCheck& check,
                      const QuizSource& quiz, const MediaRef& ref, int question, const char* field,
                      Diagnostics& d);

// Reads and checks the source and every media file it names (all of them, so that one run shows
// every problem), then stores the blocks; plain stores them compressed only. Problems go to d;
// blocks stay empty when there is any error. False when the source itself cannot be read or
// parsed (what was parsed of it is still checked).
bool assembleQuiz(const std::string& sourcePath, bool plain, QuizSource& quiz,
                  std::vector<QuestionMedia>& media, QuizBlocks& blocks, Diagnostics& d);

// Reads the media file at a path that mediaPath gave: false, with a sentence that names the file
// and the reason, when it cannot.
using MediaReader =
    std::function<bool(const std::string& path, std::vector<unsigned char>& bytes, std::string& why)>;

// Where a source's media files come from, and how a picture is checked: assembleQuiz reads the
// files on disk and decodes every picture; the studio reads the files an author gave it and keeps
// the checks of the files that have not changed since.
struct MediaFiles {
    MediaReader read;
    std::function<PictureCheck(const std::string& path, const std::vector<unsigned char>& bytes)>
        checkPicture;
};

// The same from a source text already in memory (file names it in messages, and its folder is
// where media paths start), its media files from `files`: what the studio calls. Returns as
// assembleQuiz does.
bool assembleQuizText(const std::string& text, const std::string& file,
                      const MediaFiles& files, bool plain, QuizSource& quiz,
                      std::vector<QuestionMedia>& media, QuizBlocks& blocks, Diagnostics& d);
