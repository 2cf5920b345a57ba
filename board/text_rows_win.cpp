/*
 * Creates one row's controls from left to right at the cursor kept in the build state, which the
 * next row then starts from. Judging comes after both the answer field and its status label exist.
 */
#include "board/text_rows_win.h"

#include "board/answer_field_win.h"
#include "board/answer_judge_win.h"

void buildTextRow(QuizState* state, HWND board, BoardWindowState* build, int j)
{
    const int y = build->layoutY;
    char number[16];
    wsprintfA(number, "%d.", j);
    createBoardControl(board, "Static", number, WS_CHILD | WS_VISIBLE | SS_RIGHT, 26, y + 2, 19, 17,
                       kNumberLabelId);

    // Rows count from 1 but questionAt from 0; a null node gives an empty question text.
    const QuestionNode* node = questionAt(state, j - 1);
    HWND question =
        createBoardControl(board, "Static", node != nullptr ? node->questionText : "",
                           WS_CHILD | WS_VISIBLE | WS_BORDER | SS_CENTER | SS_CENTERIMAGE, 50, y,
                           550, 20, kQuestionTextId);
    SendMessageA(question, WM_SETFONT, reinterpret_cast<WPARAM>(state->boardFont), TRUE);

    char line[kProgressLineMax + 1];
    // Takes one saved line per row, so rows must be built in order for line j to reach field j.
    readProgressLine(&build->progress.reader, line);
    // A text row holds one answer field, n = j, whatever the number of slots.
    const int n = j;
    HWND field = createAnswerField(state, board, n, 610, y, 170, 20, line);
    createStatusLabel(board, n, 790, y, 100, 20);
    judgeAnswer(state, board, answerFieldId(n));
    subclassAnswerField(field);

    build->layoutY += 25;
    state->contentWidth = 880;
    state->contentHeight = build->layoutY;
}
