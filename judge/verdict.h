// The verdict rule for one answer: what the status label shows for a typed text against the
// accepted answer. The player's board and the authoring tool both call this one function.
#pragma once

#include <optional>

#include "judge/text_compare.h"

enum Verdict {
    kVerdictUnanswered,  // "?"
    kVerdictRight,       // "BRAVO"
    kVerdictWrong,       // "FAUX"
    kVerdictAnagram,     // "Anagramme"
    kVerdictOneOff,      // "Quasiment": edit distance 1
    kVerdictTwoOff,      // "Presque": edit distance 2
    kVerdictTooShort,    // "Trop court"
    kVerdictTooLong,     // "Trop long"
    kVerdictNotFar,      // "Pas loin"
    kVerdictCloseIdea,   // "y a de l'idée"; keep it last, verdictOfText walks up to it
};

// The text the status label shows for a verdict (code page 1252).
const char* verdictText(Verdict verdict);

// The verdict whose text a status label shows, compared exactly (case and accents count); none for
// any other text. The status label is the only record of a verdict, so everything that acts on
// one reads it back through this.
std::optional<Verdict> verdictOfText(const char* text);

// The working storage of one judgement: the distance table and the two normalised texts.
struct JudgeWorkspace {
    EditDistanceTable table;
    char accepted[kTextSize];
    char typed[kTextSize];
};

// Judges typed against accepted. The typed text is trimmed of spaces and both are folded to upper
// case; the accepted answer is not trimmed. Each text is read up to 259 bytes.
Verdict judgeVerdict(const char* accepted, const char* typed, JudgeWorkspace& workspace);

// The same with the module's own workspace (not reentrant; the player has one thread).
Verdict judgeVerdict(const char* accepted, const char* typed);

// True when typed, trimmed and folded, equals accepted, folded: the test that a slot is solved.
bool answerMatches(const char* accepted, const char* typed);
