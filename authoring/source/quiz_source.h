// The quiz source: the readable TOML file an author writes (UTF-8, media paths relative to the
// file), read into a QuizSource whose texts are already code page 1252 and checked against the
// player's limits. docs/quiz-format.md describes the format.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "authoring/base/diagnostics.h"
#include "content/package_format.h"

struct SourceText {
    std::string bytes;  // code page 1252
    int line = 0;       // where the source gives it; 0 when absent or not from a source file
};

struct MediaRef {
    std::string path;  // as written in the source (UTF-8), relative to the source's folder
    int line = 0;
    bool given() const { return !path.empty(); }
};

struct QuizQuestion {
    SourceText text;
    SourceText answer;
    SourceText secondAnswer;  // "-" marks an unused second slot in a two-slot quiz
    SourceText hint;
    SourceText secondHint;   // the second text of a pair (hint modes that carry two per question)
    MediaRef picture;        // question picture (picture quizzes)
    MediaRef answerPicture;  // shown once solved (picture quizzes)
    MediaRef clip;           // audio or video clip
    int line = 0;            // the [[question]] header
};

struct QuizSource {
    SourceText title;
    SourceText author;
    SourceText explanation;
    SourceText slotLabel1;
    SourceText slotLabel2;
    int kind = 0;
    int slots = 1;
    int hintMode = 0;
    std::array<unsigned char, 3> colour{{90, 95, 150}};  // red, green, blue
    bool enciphered = true;
    // [web] remember: whether the web page keeps the answers in the browser between visits
    // (false on computers that pupils share: then only Sauver and Charger keep them).
    bool webRemember = true;
    std::vector<QuizQuestion> questions;
    std::vector<SourceText> rewards;
    std::string file;    // the source file's path, for messages
    std::string folder;  // the folder media paths are relative to
};

// Hint modes and kinds by name; the numbers are accepted as well.
const char* hintModeName(int mode);
const char* kindName(int kind);

// Reads and checks a quiz source. Every problem found is reported; returns false when any is an
// error.
bool readQuizSource(const std::string& path, QuizSource& quiz, Diagnostics& diagnostics);

// Reads the text of a quiz source file; false, with the error in diagnostics, when it cannot.
bool readSourceText(const std::string& path, std::string& text, Diagnostics& diagnostics);

// Reads a quiz source from text already in memory (file names the source in messages).
bool parseQuizSource(const std::string& text, const std::string& file, QuizSource& quiz,
                     Diagnostics& diagnostics);

// Checks the rules that tie the fields together (counts, slots, hint texts, media by kind) and
// every text. readQuizSource runs it; the builder runs it on sources made in memory.
void checkQuizSource(const QuizSource& quiz, Diagnostics& diagnostics);

// Writes a quiz as TOML source text (UTF-8) that reads back into the same quiz.
std::string formatQuizSource(const QuizSource& quiz);
