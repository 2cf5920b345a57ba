#include "judge/score_counter_win.h"

// Call site for the score counter, built with the verdict rules.
void updateScore(QuizState*, HWND) {}
