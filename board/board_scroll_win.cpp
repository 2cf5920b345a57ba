#include "board/board_scroll_win.h"

#include <algorithm>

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

void setBar(HWND board, int bar, int contentSize, int visible)
{
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL;
    info.nMin = 0;
    info.nMax = contentSize - 2;
    info.nPage = static_cast<UINT>(std::max(visible - 1, 0));
    SetScrollInfo(board, bar, &info, TRUE);
}

int newPosition(int bar, int request, const SCROLLINFO& info)
{
    const int p = info.nPos;
    const int page = static_cast<int>(info.nPage);
    const bool vertical = bar == SB_VERT;
    const int line = vertical ? 310 : 1;
    switch (request) {
    case SB_LINEUP: return p - line;
    case SB_LINEDOWN: return p + line;
    case SB_PAGEUP: return p - page;
    case SB_PAGEDOWN: return p + page;
    case SB_THUMBPOSITION: return p;
    case SB_THUMBTRACK: return info.nTrackPos;
    case SB_TOP: return vertical ? 0 : p;
    case SB_BOTTOM: return vertical ? info.nMax : p;
    case kScrollWheelDown: return vertical ? p + 50 : p;
    case kScrollWheelUp: return vertical ? p - 50 : p;
    default: return p;
    }
}

}  // namespace

void updateScrollRanges(QuizState* state, HWND board)
{
    RECT client;
    GetClientRect(board, &client);
    int visibleWidth = client.right - client.left;
    int visibleHeight = client.bottom - client.top;
    if (state->contentWidth <= visibleWidth) {
        SetScrollPos(board, SB_HORZ, 0, FALSE);
        visibleWidth = state->contentWidth;
    }
    if (state->contentHeight <= visibleHeight) {
        SetScrollPos(board, SB_VERT, 0, FALSE);
        visibleHeight = state->contentHeight;
    }
    setBar(board, SB_HORZ, state->contentWidth, visibleWidth);
    setBar(board, SB_VERT, state->contentHeight, visibleHeight);
}

void handleScrollRequest(HWND board, int bar, int request)
{
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(board, bar, &info);
    const int oldX = GetScrollPos(board, SB_HORZ);
    const int oldY = GetScrollPos(board, SB_VERT);
    int wanted = newPosition(bar, request, info);
    wanted = std::max(info.nMin, std::min(wanted, info.nMax));
    SetScrollPos(board, bar, wanted, TRUE);
    scrollContent(board, oldX, oldY);
}

void postWheelScroll(HWND board, WPARAM wParam)
{
    const unsigned distance = HIWORD(wParam);
    if (distance == 120)
        PostMessageA(board, WM_VSCROLL, kScrollWheelUp, 0);
    else if (distance == 65416)
        PostMessageA(board, WM_VSCROLL, kScrollWheelDown, 0);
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
