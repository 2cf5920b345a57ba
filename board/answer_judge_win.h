#pragma once
#include <windows.h>
#include "content/quiz_state.h"

// The judge's Win32 half: reads an answer field and its status label, judges them with the rules of
// judge/verdict.h and applies the effects of judge/hint_effects.h to the board's controls.

// Judges answer field fieldId (4000 + n) of the board and applies the verdict's effects.
void judgeAnswer(QuizState* state, HWND board, int fieldId);
