#include "judge/answer_judge_win.h"

// Call site for the answer judge, built with the verdict rules.
void judgeAnswer(QuizState*, HWND, int) {}
