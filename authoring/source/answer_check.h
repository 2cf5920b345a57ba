// What `zibel check` finds in a quiz's accepted answers: answers a player can never solve or that
// the player judges in surprising ways, and the verdicts of a few typical slips.
#pragma once

#include <string>
#include <vector>

#include "authoring/base/diagnostics.h"
#include "authoring/source/quiz_source.h"

struct Slip {
    const char* name;     // "all lower case", ...
    std::string typed;    // code page 1252
    std::string verdict;  // code page 1252
};

// One accepted answer of the quiz, as the player holds it.
struct CheckedAnswer {
    int question = 0;        // from 1
    const char* field = "";  // "answer" or "second_answer"
    SourceText text;
};

// Every accepted answer in order; unused second slots ("-") are left out.
std::vector<CheckedAnswer> acceptedAnswers(const QuizSource& quiz);

// Adds a warning for each surprise in the quiz's accepted answers.
void checkAnswers(const QuizSource& quiz, Diagnostics& diagnostics);

// What the player says to a few typical slips in typing this answer; slips that change nothing
// (no accent to remove, nothing to lower) are left out.
std::vector<Slip> typicalSlips(const std::string& accepted);
