#include "board/board_scroll_win.h"

namespace {

// Moves the board's client area and all its controls by the change of the bars' positions. The
// window system scrolls only what can be drawn; while the board or the main window is hidden or
// minimised (the first focus arrives before the board is shown), the controls are moved one by
// one, so they always stand where the bars say.
void scrollContent(HWND board, int oldX, int oldY)
{
    const int dx = oldX - GetScrollPos(board, SB_HORZ);
    const int dy = oldY - GetScrollPos(board, SB_VERT);
    if (dx == 0 && dy == 0)
        return;
    if (IsWindowVisible(board) && !IsIconic(GetAncestor(board, GA_ROOT))) {
        ScrollWindowEx(board, dx, dy, nullptr, nullptr, nullptr, nullptr,
                       SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
        return;
    }
    for (HWND child = GetWindow(board, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        RECT rect;
        GetWindowRect(child, &rect);
        MapWindowPoints(HWND_DESKTOP, board, reinterpret_cast<POINT*>(&rect), 2);
        SetWindowPos(child, nullptr, rect.left + dx, rect.top + dy, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    }
}

static_assert(kScrollLineUp == SB_LINEUP && kScrollLineDown == SB_LINEDOWN &&
              kScrollPageUp == SB_PAGEUP && kScrollPageDown == SB_PAGEDOWN &&
              kScrollThumbPosition == SB_THUMBPOSITION && kScrollThumbTrack == SB_THUMBTRACK &&
              kScrollTop == SB_TOP && kScrollBottom == SB_BOTTOM);

// Sets one bar's range and page; the bar shows disabled, not hidden, when the content fits.
void setBar(HWND board, int bar, const ScrollRange& range)
{
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL;
    info.nMin = 0;
    info.nMax = range.maximum;
    info.nPage = static_cast<UINT>(range.page);
    SetScrollInfo(board, bar, &info, TRUE);
}

}  // namespace

void updateScrollRanges(QuizState* state, HWND board)
{
    RECT client;
    GetClientRect(board, &client);
    // Both positions go back to 0 where the content fits before either bar is set up.
    const ScrollRange horizontal = scrollRangeFor(state->contentWidth, client.right - client.left);
    const ScrollRange vertical = scrollRangeFor(state->contentHeight, client.bottom - client.top);
    if (horizontal.resetPosition)
        SetScrollPos(board, SB_HORZ, 0, FALSE);
    if (vertical.resetPosition)
        SetScrollPos(board, SB_VERT, 0, FALSE);
    setBar(board, SB_HORZ, horizontal);
    setBar(board, SB_VERT, vertical);
}

void handleScrollRequest(HWND board, int bar, int request)
{
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(board, bar, &info);
    const int oldX = GetScrollPos(board, SB_HORZ);
    const int oldY = GetScrollPos(board, SB_VERT);
    const ScrollBarState state = {info.nMin, info.nMax, static_cast<int>(info.nPage), info.nPos,
                                  info.nTrackPos};
    const ScrollAxis axis = bar == SB_VERT ? kScrollAxisVertical : kScrollAxisHorizontal;
    SetScrollPos(board, bar, scrollRequestTarget(axis, request, state), TRUE);
    scrollContent(board, oldX, oldY);
}

void postWheelScroll(HWND board, WPARAM wParam)
{
    if (const std::optional<ScrollRequest> request = wheelScrollRequest(HIWORD(wParam)))
        PostMessageA(board, WM_VSCROLL, *request, 0);
}

void handleBoardResize(QuizState* state, HWND board)
{
    const int oldX = GetScrollPos(board, SB_HORZ);
    const int oldY = GetScrollPos(board, SB_VERT);
    updateScrollRanges(state, board);
    scrollContent(board, oldX, oldY);
}

void scrollBoardTo(HWND board, int x, int y)
{
    const int oldX = GetScrollPos(board, SB_HORZ);
    const int oldY = GetScrollPos(board, SB_VERT);
    SetScrollPos(board, SB_VERT, y, TRUE);
    SetScrollPos(board, SB_HORZ, x, TRUE);
    scrollContent(board, oldX, oldY);
}
