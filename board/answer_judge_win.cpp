/*
 * Judges one answer field of a quiz board and carries the verdict through to the board's controls.
 * judgeAnswer turns the field's identifier into a question and slot, compares the typed text with
 * the accepted answer, and goes on only when the status label would change. The labels themselves
 * thus store the verdicts. hintEffectsOfChange picks what follows from the hint mode, and the
 * helpers show or hide hint labels and swap in the answer picture. The score comes last.
 */
#include "board/answer_judge_win.h"

#include <cstring>

#include "board/board_dialog_win.h"
#include "board/board_ids.h"
#include "board/grid_geometry.h"
#include "board/hide_solved.h"
#include "board/score_counter_win.h"
#include "content/package_format.h"
#include "judge/hint_effects.h"
#include "judge/verdict.h"
#include "media/picture_loader_win.h"

namespace {

constexpr int kAnswerPictureWidth = 260;

// Shows or hides question q's hint label. A cell that the Hide box has hidden shows nothing: its
// label stays hidden, and the board keeps what it should show once the cell is restored.
void showHintLabel(const QuizState* state, HWND board, int question, int command)
{
    HWND label = GetDlgItem(board, kHintLabelBase + question);
    if (label == nullptr)
        return;
    // The range test guards the index into cellState; a number outside it counts as not hidden.
    const bool cellHidden = question >= 1 && question <= kMaxQuestions &&
                            state->cellState[question] != kCellShown;
    if (cellHidden) {
        if (BoardWindowState* own = boardWindowState(board))
            own->hintWanted[question] = command != SW_HIDE;
        return;
    }
    ShowWindow(label, command);
}

// Replaces question q's picture by its answer picture, centred on the old one. Only picture
// quizzes reveal one: in audio and video quizzes the picture static is the media cell itself.
void revealAnswerPicture(QuizState* state, HWND board, int question)
{
    if (state->kind != kKindPicture)
        return;
    HWND picture = GetDlgItem(board, kPictureStaticBase + question);
    if (picture == nullptr)
        return;
    const int row = gridRow(question);
    if (row < 0 || row >= kMaxGridRows)
        return;
    HBITMAP bitmap = loadPicture(GetModuleHandleA(nullptr), kAnswerPictureBase + question,
                                 kAnswerPictureWidth, state->rowHeights[row]);
    if (bitmap == nullptr)
        return;
    BITMAP info;
    // The control has not received the bitmap yet, so this failure path must free it.
    if (GetObjectA(bitmap, sizeof info, &info) == 0) {
        DeleteObject(bitmap);
        return;
    }
    RECT rect;
    GetWindowRect(picture, &rect);
    // MoveWindow takes a child's position in its parent's client coordinates, while GetWindowRect
    // gives screen ones.
    MapWindowPoints(HWND_DESKTOP, board, reinterpret_cast<POINT*>(&rect), 2);
    const int w = info.bmWidth;
    const int h = info.bmHeight;
    const int oldWidth = rect.right - rect.left;
    const int oldHeight = rect.bottom - rect.top;
    // An old picture 200 wide at x 100 and a new one 260 wide give 100 + (200 - 260) / 2 = 70, so
    // the centre stays at 200.
    MoveWindow(picture, rect.left + (oldWidth - w) / 2, rect.top + (oldHeight - h) / 2, w, h, TRUE);
    HBITMAP previous = reinterpret_cast<HBITMAP>(
        SendMessageA(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
    if (previous != nullptr && previous != bitmap)
        DeleteObject(previous);
}

// True when every slot of question j holds its accepted answer.
bool questionComplete(QuizState* state, HWND board, const QuestionNode* node, int j)
{
    // Reads the fields, not the status labels, so the other slot counts once its text matches,
    // even before it is judged.
    const int slots = state->slotsPerQuestion;
    for (int s = 1; s <= slots; ++s) {
        char typed[kTextSize];
        GetDlgItemTextA(board, answerFieldId(answerIndex(j, s, slots)), typed, kTextSize);
        if (!answerMatches(s == 1 ? node->answer1 : node->answer2, typed))
            return false;
    }
    return true;
}

bool everyStatusRight(QuizState* state, HWND board)
{
    const int labels = state->questionCount * state->slotsPerQuestion;
    for (int n = 1; n <= labels; ++n) {
        char text[kTextSize];
        GetDlgItemTextA(board, statusLabelId(n), text, kStatusReadSize);
        if (verdictOfText(text) != kVerdictRight)
            return false;
    }
    return true;
}

}  // namespace

void judgeAnswer(QuizState* state, HWND board, int fieldId)
{
    const int slots = state->slotsPerQuestion;
    // With two slots, field 4006 gives n = 6, question (6 + 1) / 2 = 3 and slot 2, so answer2 is
    // the accepted text.
    const int n = answerOfField(fieldId);
    const int question = questionOfAnswer(n, slots);
    if (question < 1 || question > state->questionCount)
        return;
    QuestionNode* node = questionAt(state, question - 1);
    if (node == nullptr)
        return;
    const char* accepted = slotOfAnswer(n, slots) == 2 ? node->answer2 : node->answer1;
    const int statusId = statusLabelId(n);

    char current[kTextSize];
    GetDlgItemTextA(board, statusId, current, kStatusReadSize);
    char typed[kTextSize];
    GetDlgItemTextA(board, fieldId, typed, kTextSize);
    const Verdict verdict = judgeVerdict(accepted, typed);
    // An unchanged verdict changes nothing else either: no hint, no recount.
    if (lstrcmpA(verdictText(verdict), current) == 0)
        return;
    // Must precede the everyStatusRight call below, which reads this label back and would
    // otherwise see the old verdict.
    SetDlgItemTextA(board, statusId, verdictText(verdict));

    const bool right = verdict == kVerdictRight;
    const HintEffects effects =
        hintEffectsOfChange(state->hintMode, right,
                            right && questionComplete(state, board, node, question));
    if (effects.hideHint)
        showHintLabel(state, board, question, SW_HIDE);
    if (effects.clearAllShown)
        state->allHintsShown = 0;
    if (effects.markSolved)
        node->solved = 1;  // never set back, even if an answer is later made wrong
    if (effects.showHint)
        showHintLabel(state, board, question, SW_SHOW);
    if (effects.revealPicture)
        revealAnswerPicture(state, board, question);
    if (effects.showHintText) {
        if (HWND label = GetDlgItem(board, kHintLabelBase + question))
            SetWindowTextA(label, node->hint);
    }

    // allHintsShown keeps the hints from being shown again on later changes until clearAllShown
    // resets it. That reset runs earlier in this call, so one change can both clear the flag and
    // set it again.
    if (showsEveryHintWhenAllRight(state->hintMode) && state->allHintsShown == 0 &&
        everyStatusRight(state, board)) {
        state->allHintsShown = 1;
        for (int q = 1; q <= state->questionCount; ++q)
            showHintLabel(state, board, q, SW_SHOW);
    }

    BoardWindowState* own = boardWindowState(board);
    // Only the recount is put off; the label and hint effects above have already been applied.
    // Code added after this return would not run while the board is being built.
    if (own != nullptr && own->building) {
        own->countPending = true;
        return;
    }
    updateScore(state, board);
}
