#pragma once
#include <windows.h>
#include "content/quiz_state.h"

// Writes the progress file from the board's answer fields.
void saveProgress(QuizState* state);
