#include "app/header_panel_win.h"

#include <shellapi.h>

#include <algorithm>

#include "board/header_messages_win.h"
#include "board/hide_solved_win.h"
#include "board/progress_file_win.h"
#include "board/score_counter.h"
#include "content/quiz_state.h"

namespace {

// What one panel keeps, in its DWLP_USER slot.
struct HeaderPanelState {
    HBRUSH panelBrush;  // (128,128,255): the panel and its labels
    HFONT linkFont;
};

HeaderPanelState* panelState(HWND dialog)
{
    return reinterpret_cast<HeaderPanelState*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

HWND createControl(HWND dialog, const char* className, const char* text, DWORD style, int x, int y,
                   int width, int height, int id, HFONT font, BOOL redraw)
{
    HWND control =
        CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height,
                        dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                        GetModuleHandleA(nullptr), nullptr);
    if (font != nullptr)
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw);
    return control;
}

void createControls(HWND dialog, QuizState* state, HeaderPanelState* own)
{
    HFONT gui = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    HWND link = createControl(dialog, "Static", state->linkText, SS_NOTIFY, 736, 5, 115, 18,
                              kLinkLabelId, nullptr, FALSE);
    own->linkFont = styleLinkLabel(link);
    createControl(dialog, "Static", "Par :", 0, 736, 25, 27, 18, kByLabelId, gui, TRUE);
    createControl(dialog, "Static", state->author, 0, 763, 25, 85, 18, kAuthorLabelId, gui, TRUE);
    if (state->kind == kKindPicture)
        createControl(dialog, "button", "Cacher", BS_AUTOCHECKBOX, 666, 5, 65, 18, kHideBoxId, gui,
                      TRUE);
    createControl(dialog, "button", "Sauver", BS_PUSHBUTTON, 666, 25, 55, 18, kSaveButtonId, gui,
                  TRUE);
    createControl(dialog, "Static", state->explanation, 0, 110, 19, 490, 27, kExplanationLabelId,
                  gui, TRUE);
    createControl(dialog, "Static", state->title, 0, 110, 3, 190, 18, kTitleLabelId,
                  state->titleFont, FALSE);
    createControl(dialog, "Static", " Code :", 0, 7, 29, 36, 15, kCodeLabelId, gui, TRUE);
    char counter[kScoreCounterSize];
    scoreCounterText(0, state->questionCount, counter, sizeof counter);
    createControl(dialog, "Static", counter, SS_CENTER, 10, 1, 80, 20, kCounterLabelId,
                  state->counterFont, FALSE);
    createControl(dialog, "edit", "", ES_READONLY, 44, 29, 53, 16, kCodeFieldId, gui, TRUE);
    createControl(dialog, "Static", "", WS_BORDER, 0, 26, 100, 1, kRuleLineIds[0], nullptr, FALSE);
    createControl(dialog, "Static", "", WS_BORDER, 100, 0, 1, 50, kRuleLineIds[1], nullptr, FALSE);
    createControl(dialog, "Static", "", WS_BORDER, 730, 0, 1, 50, kRuleLineIds[2], nullptr, FALSE);
}

void place(HWND dialog, int id, int x, int y, int width, int height, bool redraw)
{
    HWND control = GetDlgItem(dialog, id);
    if (control == nullptr)
        return;
    SetWindowPos(control, nullptr, x, y, std::max(width, 0), std::max(height, 0),
                 SWP_NOOWNERZORDER | SWP_NOACTIVATE);
    if (redraw)
        InvalidateRect(control, nullptr, FALSE);
}

// The part of the title label that the explanation label covers, in the title's client
// coordinates: the title (y 3 to 20) runs into the explanation's first rows (from y 19), where the
// accents of capitals sit.
RECT titleUnderExplanation(HWND dialog, HWND title)
{
    RECT overlap = {};
    HWND explanation = GetDlgItem(dialog, kExplanationLabelId);
    if (explanation == nullptr)
        return overlap;
    RECT own, other;
    GetWindowRect(title, &own);
    GetWindowRect(explanation, &other);
    if (IntersectRect(&overlap, &own, &other))
        MapWindowPoints(HWND_DESKTOP, title, reinterpret_cast<POINT*>(&overlap), 2);
    return overlap;
}

// The title fills its background only where the explanation is not, and draws its text without a
// background, so that it never erases the explanation's pixels; its descenders ink over them.
INT_PTR colourTitle(HWND dialog, HWND title, HDC dc, HBRUSH brush)
{
    RECT client;
    GetClientRect(title, &client);
    const RECT overlap = titleUnderExplanation(dialog, title);
    const int saved = SaveDC(dc);
    ExcludeClipRect(dc, overlap.left, overlap.top, overlap.right, overlap.bottom);
    FillRect(dc, &client, brush);
    RestoreDC(dc, saved);
    SetBkMode(dc, TRANSPARENT);
    return reinterpret_cast<INT_PTR>(GetStockObject(NULL_BRUSH));
}

// The Hide box is as wide as its check mark and text need, so that it ends before the rule line
// (and the link beyond it) at every panel width: wider, a click on it would paint over the link.
int hideBoxWidth(HWND box)
{
    constexpr int kRoomBeforeRuleLine = 59;  // from W - 204 to the rule line at W - 145
    HDC dc = GetDC(box);
    HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(box, WM_GETFONT, 0, 0)));
    char text[16] = "";
    const int length = GetWindowTextA(box, text, sizeof text);
    SIZE extent = {};
    GetTextExtentPoint32A(dc, text, length, &extent);
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, oldFont);
    ReleaseDC(box, dc);
    // The check mark, the gap after it (about one character) and the text with its focus frame.
    const int needed = GetSystemMetrics(SM_CXMENUCHECK) + metrics.tmAveCharWidth + extent.cx + 2;
    return std::min(needed, kRoomBeforeRuleLine);
}

// The title and explanation stretch with the panel; the right-hand group keeps to the right edge.
void layout(HWND dialog, int width)
{
    place(dialog, kTitleLabelId, 110, 3, width - 350, 18, false);
    place(dialog, kLinkLabelId, width - 134, 0, 115, 18, false);
    place(dialog, kByLabelId, width - 134, 25, 26, 18, false);
    place(dialog, kAuthorLabelId, width - 107, 25, 105, 18, true);
    place(dialog, kSaveButtonId, width - 204, 25, 55, 18, true);
    place(dialog, kExplanationLabelId, 110, 19, width - 324, 28, true);
    place(dialog, kRuleLineIds[2], width - 145, 0, 1, 50, true);
    if (HWND box = GetDlgItem(dialog, kHideBoxId))
        place(dialog, kHideBoxId, width - 204, 0, hideBoxWidth(box), 18, true);
    // The explanation's repaint fills over the title's lowest rows; the title, painted after it
    // (it lies below it), draws its descenders there again.
    HWND title = GetDlgItem(dialog, kTitleLabelId);
    if (title != nullptr) {
        const RECT overlap = titleUnderExplanation(dialog, title);
        InvalidateRect(title, &overlap, FALSE);
    }
}

void showScore(HWND dialog, const PanelScore& score)
{
    char counter[kScoreCounterSize];
    scoreCounterText(score.solved, score.total, counter, sizeof counter);
    SetDlgItemTextA(dialog, kCounterLabelId, counter);
    SetDlgItemTextA(dialog, kCodeFieldId, score.code);
}

// A dialog procedure gives the result of a message of its own through DWLP_MSGRESULT.
INT_PTR answer(HWND dialog, LONG_PTR result)
{
    SetWindowLongPtrA(dialog, DWLP_MSGRESULT, result);
    return TRUE;
}

}  // namespace

HFONT styleLinkLabel(HWND label)
{
    RECT client;
    GetClientRect(label, &client);
    const int height = client.bottom - client.top;
    HFONT font =
        CreateFontA(-(3 * height / 4), 0, 0, 0, 400, FALSE, TRUE, FALSE, 0, 0, 0, 0, 0, "");
    SendMessageA(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // The class cursor of "Static": only the link takes mouse input, so only it shows the hand.
    HCURSOR hand = LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kLinkCursorId));
    if (hand != nullptr)
        SetClassLongPtrA(label, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(hand));
    return font;
}

INT_PTR CALLBACK headerPanelProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    QuizState* state = quizState;
    switch (message) {
    case WM_INITDIALOG: {
        HeaderPanelState* own = new HeaderPanelState();
        SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(own));
        if (state != nullptr)
            createControls(dialog, state, own);
        own->panelBrush = CreateSolidBrush(RGB(128, 128, 255));
        return TRUE;
    }
    case WM_SIZE: layout(dialog, LOWORD(lParam)); return 0;
    case WM_COMMAND:
        // Compared whole: only a click (notification 0) counts, so a double click opens once.
        if (state == nullptr)
            return 0;
        if (wParam == kLinkLabelId)
            ShellExecuteA(nullptr, "open", state->linkText, nullptr, nullptr, SW_SHOWNORMAL);
        else if (wParam == kSaveButtonId)
            saveProgress(state);
        else if (wParam == kHideBoxId)
            relayoutSolvedCells(state);
        return 0;
    case kShowScoreMessage:
        if (lParam != 0)
            showScore(dialog, *reinterpret_cast<const PanelScore*>(lParam));
        return answer(dialog, 0);
    case kHideBoxCheckedMessage:
        return answer(dialog,
                      SendDlgItemMessageA(dialog, kHideBoxId, BM_GETCHECK, 0, 0) == BST_CHECKED);
    case WM_CTLCOLORDLG: {
        HeaderPanelState* own = panelState(dialog);
        return own != nullptr ? reinterpret_cast<INT_PTR>(own->panelBrush) : 0;
    }
    case WM_CTLCOLORSTATIC: {
        HeaderPanelState* own = panelState(dialog);
        const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
        HDC dc = reinterpret_cast<HDC>(wParam);
        if (own == nullptr || id < 20 || id > 33)
            return 0;
        if (id == kTitleLabelId)
            return colourTitle(dialog, reinterpret_cast<HWND>(lParam), dc, own->panelBrush);
        if (id == kLinkLabelId)
            SetTextColor(dc, RGB(50, 50, 255));
        SetBkMode(dc, TRANSPARENT);
        return reinterpret_cast<INT_PTR>(own->panelBrush);
    }
    case WM_DESTROY: {
        HeaderPanelState* own = panelState(dialog);
        if (own != nullptr) {
            DeleteObject(own->panelBrush);
            own->panelBrush = nullptr;
        }
        return 0;
    }
    case WM_NCDESTROY: {
        HeaderPanelState* own = panelState(dialog);
        SetWindowLongPtrA(dialog, DWLP_USER, 0);
        if (own != nullptr && own->linkFont != nullptr)
            DeleteObject(own->linkFont);  // the link label is gone by now
        delete own;
        return 0;
    }
    default: return 0;
    }
}
