#include "board/score_counter_win.h"

#include "board/board_ids.h"
#include "board/header_messages_win.h"
#include "board/hide_solved_win.h"
#include "judge/verdict.h"

void updateScore(QuizState* state, HWND board)
{
    const int slots = state->slotsPerQuestion;
    int questions = state->questionCount;
    if (questions > kMaxQuestions)
        questions = kMaxQuestions;
    if (questions < 0)
        questions = 0;

    // The status labels are the record of the answers as they stand now; a question counts while
    // every one of its labels reads "BRAVO".
    int solved = 0;
    for (int q = 1; q <= questions; ++q) {
        int right = 0;
        for (int s = 1; s <= slots; ++s) {
            char text[kTextSize];
            GetDlgItemTextA(board, statusLabelId(answerIndex(q, s, slots)), text, kStatusReadSize);
            if (verdictOfText(text) == kVerdictRight)
                ++right;
        }
        if (right == slots)
            ++solved;
    }

    const PanelScore score = {solved, state->questionCount,
                              solved > 0 ? state->rewardCodes[solved - 1] : "      "};
    SendMessageA(state->headerPanelWindow, kShowScoreMessage, 0, reinterpret_cast<LPARAM>(&score));

    relayoutSolvedCells(state);
}
