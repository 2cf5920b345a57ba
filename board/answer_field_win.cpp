/*
 * Creates the board's answer edits and status labels and turns an edit's keys, focus changes and
 * wheel turns into judging, scrolling, filling and saving. subclassAnswerField puts
 * answerFieldProc in front of the standard edit procedure and keeps the old one in the window's
 * user data, where passOn finds it for messages that are not consumed. Losing the focus is what
 * triggers judging, and fillUnsolvedFields relies on that by walking the focus through the fields.
 * The shared quizState may be null, so it is tested before each use.
 */
#include "board/answer_field_win.h"

#include "board/answer_judge_win.h"
#include "board/board_dialog_win.h"
#include "board/board_scroll_win.h"
#include "board/grid_geometry.h"
#include "board/progress_file_win.h"
#include "judge/verdict.h"

namespace {

WNDPROC baseEditProc(HWND field)
{
    return reinterpret_cast<WNDPROC>(GetWindowLongPtrA(field, GWLP_USERDATA));
}

LRESULT passOn(HWND field, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The user data is still empty between the two calls in subclassAnswerField, so a message
    // arriving then gets the default handling.
    WNDPROC base = baseEditProc(field);
    return base != nullptr ? CallWindowProcA(base, field, message, wParam, lParam)
                           : DefWindowProcA(field, message, wParam, lParam);
}

// Question number of answer field 4000 + n.
int questionOfField(const QuizState* state, HWND field)
{
    return questionOfAnswer(answerOfField(GetDlgCtrlID(field)), state->slotsPerQuestion);
}

}  // namespace

HWND createAnswerField(QuizState* state, HWND board, int n, int x, int y, int width, int height,
                       const char* text)
{
    HWND field = createBoardControl(board, "Edit", text,
                                    WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP |
                                        ES_AUTOHSCROLL | ES_CENTER,
                                    x, y, width, height, answerFieldId(n));
    SendMessageA(field, WM_SETFONT, reinterpret_cast<WPARAM>(state->boardFont), TRUE);
    // The limit holds for typing and pasting, not for text set by SetWindowTextA.
    SendMessageA(field, EM_LIMITTEXT, kAnswerFieldLimit, 0);
    return field;
}

HWND createStatusLabel(HWND board, int n, int x, int y, int width, int height)
{
    return createBoardControl(board, "Static", "?",
                              WS_CHILD | WS_VISIBLE | WS_BORDER | SS_CENTER | SS_CENTERIMAGE, x, y,
                              width, height, statusLabelId(n));
}

void subclassAnswerField(HWND field)
{
    if (field == nullptr)
        return;
    // Call this once per field: a second call would store answerFieldProc as its own base, and
    // passOn would then recurse without end.
    LONG_PTR base =
        SetWindowLongPtrA(field, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(answerFieldProc));
    SetWindowLongPtrA(field, GWLP_USERDATA, base);
}

LRESULT CALLBACK answerFieldProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND board = GetParent(field);
    switch (message) {
    case WM_SETFOCUS: scrollFieldIntoView(field); break;
    case WM_KILLFOCUS:
        if (quizState != nullptr)
            judgeAnswer(quizState, board, GetDlgCtrlID(field));
        break;
    // WM_KEYUP comes once, on release, so a held key does not repeat its action.
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
        switch (wParam) {
        case VK_RETURN:
            if (quizState != nullptr)
                judgeAnswer(quizState, board, GetDlgCtrlID(field));
            return 1;
        case VK_UP:
        case VK_PRIOR: SendMessageA(board, WM_VSCROLL, SB_PAGEUP, 0); break;
        case VK_DOWN:
        case VK_NEXT: SendMessageA(board, WM_VSCROLL, SB_PAGEDOWN, 0); break;
        case VK_F1: fillUnsolvedFields(field); break;
        case VK_F2:
            if (quizState != nullptr)
                saveProgress(quizState);
            break;
        default: break;
        }
        break;
    case WM_MOUSEWHEEL:
        // A single-line edit would keep the turn to itself; the board scrolls instead.
        return SendMessageA(board, WM_MOUSEWHEEL, wParam, lParam);
    // A single-line edit has no use for Tab or Enter and would beep at them.
    case WM_CHAR:
        if (wParam == 0 || wParam == '\t' || wParam == '\r')
            return 0;
        break;
    default: break;
    }
    return passOn(field, message, wParam, lParam);
}

void scrollFieldIntoView(HWND field)
{
    SendMessageA(field, EM_SETSEL, 0, 260);
    HWND board = GetParent(field);
    RECT boardRect;
    GetWindowRect(board, &boardRect);
    const int boardWidth = boardRect.right - boardRect.left;
    const int boardHeight = boardRect.bottom - boardRect.top;
    const int sx = GetScrollPos(board, SB_HORZ);
    const int sy = GetScrollPos(board, SB_VERT);

    RECT fieldRect;
    GetWindowRect(field, &fieldRect);
    POINT topLeft = {fieldRect.left, fieldRect.top};
    // Client coordinates move with the scrolling, so the scroll position is added back below to
    // get the place on the whole board: client y 120 at scroll position 300 is 420.
    ScreenToClient(board, &topLeft);

    int rowHeight = 0;
    if (quizState != nullptr && quizState->kind == kKindPicture) {
        const int row = gridRow(questionOfField(quizState, field));
        if (row >= 0 && row < kMaxGridRows)
            rowHeight = quizState->rowHeights[row];
    }
    const std::optional<ScrollPoint> target =
        fieldScrollTarget(ScrollPoint{topLeft.x + sx, topLeft.y + sy}, ScrollPoint{sx, sy},
                          boardWidth, boardHeight, rowHeight);
    if (target)
        scrollBoardTo(board, target->x, target->y);
}

void fillUnsolvedFields(HWND field)
{
    if (quizState == nullptr)
        return;
    // The text is taken before the loop, which may write to this field as well.
    char text[kTextSize] = "";
    GetWindowTextA(field, text, kTextSize);
    HWND board = GetParent(field);
    const int fields = quizState->slotsPerQuestion * quizState->questionCount;
    for (int i = 1; i <= fields; ++i) {
        char status[kTextSize] = "";
        GetDlgItemTextA(board, statusLabelId(i), status, kTextSize);
        if (verdictOfText(status) == kVerdictRight)
            continue;
        HWND other = GetDlgItem(board, answerFieldId(i));
        if (other == nullptr)
            continue;
        SetWindowTextA(other, text);
        // Taking the focus makes the field that had it lose it, and so be judged. Each filled
        // field is thus judged when the next one is reached, and the last one by the closing
        // SetFocus if it is a different field.
        SetFocus(other);
    }
    SetFocus(field);
}
