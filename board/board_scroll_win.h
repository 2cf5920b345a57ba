#pragma once
#include <windows.h>
#include "board/board_scroll.h"
#include "content/quiz_state.h"

// Sets both scroll bars from the content size and the board's client size: range 0 to content - 2,
// page visible - 1, shown disabled when the content fits (whose position then returns to 0).
void updateScrollRanges(QuizState* state, HWND board);

// One WM_VSCROLL (bar SB_VERT) or WM_HSCROLL (SB_HORZ) request: moves the bar and the content.
void handleScrollRequest(HWND board, int bar, int request);

// A wheel turn of exactly one notch posts request 501 (away from the user) or 500 to the board;
// any other distance is ignored.
void postWheelScroll(HWND board, WPARAM wParam);

// WM_SIZE: new ranges, and the content moved back by however far the bars had to give way.
void handleBoardResize(QuizState* state, HWND board);

// Sets both positions (each bar clamps its own) and moves the content by what they changed.
void scrollBoardTo(HWND board, int x, int y);
