// The board's scrolling rules: how each scroll request moves a bar, how the bars are set up from
// the content size, what a wheel turn asks for, and where the board scrolls to bring an answer
// field into view. Positions are in pixels of content. The Win32 half (board_scroll_win.cpp)
// reads and sets the real bars and moves the controls.
#pragma once

#include <optional>

// Scroll requests: the low word of WM_VSCROLL's and WM_HSCROLL's wParam (the Win32 SB_ codes,
// checked against <windows.h> in board_scroll_win.cpp), and the board's own wheel requests.
enum ScrollRequest {
    kScrollLineUp = 0,  // SB_LINEUP, SB_LINELEFT
    kScrollLineDown = 1,
    kScrollPageUp = 2,
    kScrollPageDown = 3,
    kScrollThumbPosition = 4,
    kScrollThumbTrack = 5,
    kScrollTop = 6,  // SB_TOP, SB_LEFT
    kScrollBottom = 7,
    kScrollWheelDown = 500,  // posted for a wheel notch towards the user: 50 pixels down
    kScrollWheelUp = 501,    // and away from the user: 50 pixels up
};

enum ScrollAxis { kScrollAxisHorizontal, kScrollAxisVertical };

// What a bar holds: its range, page, position and the position of a thumb being dragged.
struct ScrollBarState {
    int minimum;
    int maximum;
    int page;
    int position;
    int trackPosition;
};

// The position a request moves the bar to, clamped to the bar's range. Requests that an axis does
// not know (the wheel and SB_TOP / SB_BOTTOM horizontally, anything unknown) keep the position.
int scrollRequestTarget(ScrollAxis axis, int request, const ScrollBarState& bar);

// The wheel request for the high word of WM_MOUSEWHEEL's wParam, read as an unsigned 16-bit
// distance: one notch away from the user (120) scrolls up, one towards the user (65416, which is
// -120) scrolls down, and any other distance (several notches, fine-grained wheels) nothing.
std::optional<ScrollRequest> wheelScrollRequest(unsigned wheelDistance);

// How one bar is set up for a content size and the client size along its axis: range 0 to
// content - 2, page visible - 1. When the content fits, the visible size is the content's own and
// the position goes back to 0.
struct ScrollRange {
    int maximum;
    int page;
    bool resetPosition;
};
ScrollRange scrollRangeFor(int contentSize, int clientSize);

// Where the board scrolls to bring an answer field into view, or none when it is in view already.
// field is the field's top left in content coordinates, scroll the bars' positions, board the
// board's outer size, rowHeight the height of the field's picture row (0 outside picture quizzes).
struct ScrollPoint {
    int x;
    int y;
};
std::optional<ScrollPoint> fieldScrollTarget(ScrollPoint field, ScrollPoint scroll, int boardWidth,
                                             int boardHeight, int rowHeight);
