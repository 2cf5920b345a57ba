#include "board/hide_solved_win.h"

#include "board/board_dialog_win.h"
#include "board/board_ids.h"
#include "board/grid_geometry.h"
#include "board/header_messages_win.h"
#include "board/board_scroll_win.h"
#include "board/hide_solved.h"

namespace {

// Moves a control vertically by delta, keeping its size and z-order. A missing control (no hint
// label in hint modes 0 and 1) is skipped. The control is painted afresh at its new place rather
// than given the pixels of its old one: those may not have been painted yet, or may already hold
// another control moved there earlier in the same pass.
void moveWindowBy(HWND board, HWND control, int delta)
{
    if (control == nullptr || delta == 0)
        return;
    RECT rect;
    GetWindowRect(control, &rect);
    POINT corner = {rect.left, rect.top + delta};
    ScreenToClient(board, &corner);
    SetWindowPos(control, nullptr, corner.x, corner.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
}

void moveControl(HWND board, int id, int delta)
{
    moveWindowBy(board, GetDlgItem(board, id), delta);
}

void showControl(HWND board, int id, int command)
{
    if (HWND control = GetDlgItem(board, id))
        ShowWindow(control, command);
}

// Brings cell j's controls from the layout of one state to that of another.
void shiftCell(QuizState* state, HWND board, int j, const CellOffsets& from, const CellOffsets& to,
               bool wasShown, bool isShown)
{
    const int picture = to.picture - from.picture;
    moveControl(board, kPictureStaticBase + j, picture);
    moveControl(board, kHintLabelBase + j, picture);
    BoardWindowState* own = boardWindowState(board);
    if (wasShown != isShown) {
        const int command = isShown ? SW_SHOWNORMAL : SW_HIDE;
        showControl(board, kPictureStaticBase + j, command);
        // A restored hint label shows what the judge last wanted of it: a cell made wrong while
        // hidden shows no hint, and one whose hint mode never showed it keeps it hidden.
        HWND hint = GetDlgItem(board, kHintLabelBase + j);
        if (hint != nullptr && own != nullptr) {
            if (!isShown)
                own->hintWanted[j] = (GetWindowLongA(hint, GWL_STYLE) & WS_VISIBLE) != 0;
            ShowWindow(hint, isShown && own->hintWanted[j] ? SW_SHOWNORMAL : SW_HIDE);
        }
    }
    const int others = to.others - from.others;
    moveControl(board, kNumberLabelId + j, others);
    const int slots = state->slotsPerQuestion == 2 ? 2 : 1;
    for (int slot = 1; slot <= slots; ++slot) {
        const int n = answerIndex(j, slot, slots);
        moveControl(board, answerFieldId(n), others);
        moveControl(board, statusLabelId(n), others);
    }
    // The slot labels name the fields of their row's first cell, beside which they stand.
    if (slots == 2 && gridColumn(j) == 0 && own != nullptr) {
        for (HWND label : own->slotLabels[gridRow(j)])
            moveWindowBy(board, label, others);
    }
}

}  // namespace

void relayoutSolvedCells(QuizState* state)
{
    HWND board = state->boardWindow;
    if (board == nullptr)
        return;
    int count = state->questionCount;
    if (count > kMaxQuestions)
        count = kMaxQuestions;
    const HideInput in = {count < 0 ? 0 : count, state->rowHeights, state->hintMode};

    int solved[kMaxQuestions + 1] = {};
    for (int j = 1; j <= in.count; ++j) {
        const QuestionNode* node = questionAt(state, j - 1);
        solved[j] = node != nullptr ? node->solved : 0;
    }
    int next[kMaxQuestions + 1] = {};
    HWND panel = state->headerPanelWindow;
    const bool hide = panel != nullptr && SendMessageA(panel, kHideBoxCheckedMessage, 0, 0) != 0;
    nextCellStates(in, state->cellState, solved, hide, next);

    for (int j = 1; j <= in.count; ++j) {
        const CellOffsets from = cellOffsets(in, state->cellState, j);
        const CellOffsets to = cellOffsets(in, next, j);
        const bool wasShown = state->cellState[j] == kCellShown;
        const bool isShown = next[j] == kCellShown;
        if (from.picture != to.picture || from.others != to.others || wasShown != isShown)
            shiftCell(state, board, j, from, to, wasShown, isShown);
    }
    state->contentHeight += closedHeight(in, state->cellState) - closedHeight(in, next);
    for (int j = 1; j <= in.count; ++j)
        state->cellState[j] = next[j];

    // The ranges follow the new content height; content that no longer reaches the old position
    // moves down with the clamped one.
    handleBoardResize(state, board);
}
