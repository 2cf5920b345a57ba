#pragma once
#include <windows.h>
#include "content/quiz_state.h"

// Recounts the solved questions from the status labels and updates the header panel.
void updateScore(QuizState* state, HWND board);
