#pragma once
#include <windows.h>
#include "content/quiz_state.h"

// Hides or restores solved picture cells by the header's Hide box, then updates the scroll ranges.
void relayoutSolvedCells(QuizState* state);
