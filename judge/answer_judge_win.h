#pragma once
#include <windows.h>
#include "content/quiz_state.h"

// Judges answer field fieldId (4000 + n) of the board and applies the verdict's effects.
void judgeAnswer(QuizState* state, HWND board, int fieldId);
