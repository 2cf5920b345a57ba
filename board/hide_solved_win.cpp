#include "board/hide_solved_win.h"

// Call site for the hide-solved relayout of picture quizzes, which comes with the grid cells.
void relayoutSolvedCells(QuizState*) {}
