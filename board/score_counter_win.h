#pragma once
#include <windows.h>
#include "content/quiz_state.h"

// Recounts the solved questions from the status labels, shows the count and its reward code in the
// header panel, then runs the hide-solved relayout.
void updateScore(QuizState* state, HWND board);
