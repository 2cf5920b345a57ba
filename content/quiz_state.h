// The one record of the loaded quiz and of the board's run-time layout state.
//
// The record is portable: its GDI objects are opaque handles, created and deleted through
// content/gdi.h, which is real GDI in the player and inert in every other program (the authoring
// tool and the tests that do not link the player's Win32 shell).
#pragma once

#include <cstddef>

#include "content/package_format.h"

struct HFONT__;
struct HBRUSH__;
struct HWND__;
using FontHandle = HFONT__*;  // the same types as <windows.h>'s HFONT, HBRUSH and HWND
using BrushHandle = HBRUSH__*;
using WindowHandle = HWND__*;

constexpr int kMediaFolderSize = 512;
constexpr int kMaxGridRows = kMaxQuestions / 3;  // three questions to a row

struct QuestionNode {
    char answer1[kTextSize];
    char answer2[kTextSize];  // empty with one slot; "-" marks an unused second slot
    char questionText[kTextSize];
    char hint[kTextSize];
    int solved;  // set once every slot is right, never reset
    QuestionNode* prev;
    QuestionNode* next;
};

struct QuestionList {
    QuestionNode* first;
    QuestionNode* last;
};

class QuizState {
public:
    QuizState();
    ~QuizState();
    QuizState(const QuizState&) = delete;
    QuizState& operator=(const QuizState&) = delete;

    int contentWidth;
    int contentHeight;
    int kind;
    char title[kTextSize];
    char author[kTextSize];
    char explanation[kTextSize];
    char slotLabel1[kTextSize];
    char slotLabel2[kTextSize];
    int questionCount;
    int slotsPerQuestion;
    char rewardCodes[kMaxQuestions][kTextSize];
    int hintMode;
    FontHandle boardFont;
    FontHandle counterFont;
    FontHandle titleFont;
    int allHintsShown;
    WindowHandle boardWindow;
    int rowHeights[kMaxGridRows];
    int cellState[kMaxQuestions + 1];  // indexed by question number 1..96; entry 0 unused
    int accentRed;                     // the quiz colour is kept in the order red, blue, green
    int accentBlue;
    int accentGreen;
    BrushHandle accentBrush;
    BrushHandle wrongBrush;
    BrushHandle anagramBrush;
    BrushHandle hintBrush;
    BrushHandle questionBrush;
    WindowHandle headerPanelWindow;
    char mediaFolder[kMediaFolderSize];
    char linkText[kLinkTextSize];
    char footerText[kFooterTextSize];
    QuestionList questions;
};

// The process-wide record, set by startup right after construction.
extern QuizState* quizState;

// Appends one question with an empty hint; a failed allocation leaves the list unchanged.
void appendQuestion(QuizState* state, const char* answer1, const char* answer2,
                    const char* questionText);

// Node k (from 0); the last node when the list is shorter; null for an empty list.
QuestionNode* questionAt(QuizState* state, int k);

// Copies a zero-terminated text into a fixed field of fieldSize bytes, cutting it to fit and always
// terminating it.
void copyText(char* field, std::size_t fieldSize, const char* text);

template <std::size_t N>
inline void copyText(char (&field)[N], const char* text)
{
    copyText(field, N, text);
}
