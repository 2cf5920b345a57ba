/*
 * Sends scroll and wheel messages to a real board window and checks two things together: the
 * position of the bars and the place of the controls. The number label of the first row serves as
 * the probe, because it stands at (26, 7) when nothing is scrolled and at that point less the
 * scroll position otherwise. The fixture opens a board, fixes its client size, overwrites the
 * content height and then has the ranges recomputed; a changed content height reaches the bars
 * only through that last call.
 */
#include <gtest/gtest.h>

#include "board/board_scroll_win.h"
#include "tests/board/support/board_host_win.h"

namespace {

SCROLLINFO barInfo(HWND board, int bar)
{
    SCROLLINFO info = {};
    // GetScrollInfo needs the size and the mask filled in beforehand; SIF_ALL asks for range,
    // page, position and track position at once.
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(board, bar, &info);
    return info;
}

// Where the first row's number label stands now, in board client coordinates.
POINT firstRow(const BoardHost& host)
{
    RECT r = childRect(childrenWithId(host.board, 2000).at(0));
    return POINT{r.left, r.top};
}

// Gives the board a client area of exactly width x height.
void setClientSize(BoardHost& host, int width, int height)
{
    RECT outer, client;
    GetWindowRect(host.board, &outer);
    GetClientRect(host.board, &client);
    // The window must be larger than the client area by its borders and scroll bars. That
    // difference is measured on the current window and added to the wanted size.
    host.resize(width + (outer.right - outer.left) - client.right,
                height + (outer.bottom - outer.top) - client.bottom);
    GetClientRect(host.board, &client);
    ASSERT_EQ(client.right, width);
    ASSERT_EQ(client.bottom, height);
}

// A text board of `count` rows whose content is then set to exactly 1000 pixels high, seen
// through a client area of 600 x 600.
struct TallBoard : ::testing::Test {
    // Declared before the host, so the directory is there when the host is built and is removed
    // only after the host is gone.
    ScratchDirectory scratch;
    BoardHost host;
    void SetUp() override
    {
        host.state.questionCount = 40;
        addQuestions(&host.state, 40);
        host.open(620, 640);
        setClientSize(host, 600, 600);
        // Has to follow the opening, which computes a height of its own for the 40 rows: 5 + 40 *
        // 25 = 1005.
        host.state.contentHeight = 1000;
        updateScrollRanges(&host.state, host.board);
    }
    // Only the low word carries the code. The thumb position in the high word is therefore 0, as
    // in a message that leaves it out.
    void request(UINT message, int code) { SendMessageA(host.board, message, code, 0); }
};

}  // namespace

TEST_F(TallBoard, RangesFollowContentAndClientSize)
{
    SCROLLINFO v = barInfo(host.board, SB_VERT);
    EXPECT_EQ(v.nMin, 0);
    EXPECT_EQ(v.nMax, 998);
    EXPECT_EQ(v.nPage, 599u);
    SCROLLINFO h = barInfo(host.board, SB_HORZ);
    EXPECT_EQ(h.nMax, 898);
    EXPECT_EQ(h.nPage, 599u);

    // A bar stops at maximum - page + 1, here 998 - 599 + 1 = 400, although the range itself goes
    // to 998.
    request(WM_VSCROLL, SB_BOTTOM);
    EXPECT_EQ(GetScrollPos(host.board, SB_VERT), 400) << "the last 600 pixels show";
    EXPECT_EQ(firstRow(host).y, 7 - 400);
}

TEST_F(TallBoard, VerticalRequests)
{
    // With this height the maximum is 1998 and the last position 1998 - 599 + 1 = 1400.
    host.state.contentHeight = 2000;  // largest position 1400
    updateScrollRanges(&host.state, host.board);
    struct Row {
        int start;
        int code;
        int want;
    } rows[] = {
        {0, SB_LINEDOWN, 310},
        {400, SB_LINEUP, 90},
        {200, SB_LINEUP, 0},      // clamped at the top
        {100, SB_PAGEDOWN, 699},  // the page is the visible height less one
        {700, SB_PAGEUP, 101},
        {1000, SB_PAGEDOWN, 1400},  // clamped at the largest position
        {100, SB_TOP, 0},
        {0, SB_BOTTOM, 1400},
        {100, kScrollWheelDown, 150},
        {100, kScrollWheelUp, 50},
        {20, kScrollWheelUp, 0},
        {1380, kScrollWheelDown, 1400},
        {100, SB_THUMBPOSITION, 100},
        {100, SB_ENDSCROLL, 100},
    };
    for (const Row& row : rows) {
        // Puts the board at the row's own start, so no row depends on the one before. The thumb
        // request from 100 stays at 100 although its message carries 0, so the position comes from
        // the bar.
        scrollBoardTo(host.board, 0, row.start);
        ASSERT_EQ(firstRow(host).y, 7 - row.start);
        request(WM_VSCROLL, row.code);
        EXPECT_EQ(GetScrollPos(host.board, SB_VERT), row.want)
            << "request " << row.code << " from " << row.start;
        EXPECT_EQ(firstRow(host).y, 7 - row.want) << "request " << row.code << ": content moved";
    }
}

TEST(BoardScroll, ControlsFollowTheBarsWhileTheBoardIsHidden)
{
    ScratchDirectory scratch;
    BoardHost host;
    host.state.questionCount = 40;
    addQuestions(&host.state, 40);
    host.open(500, 300);
    ShowWindow(host.board, SW_HIDE);
    // Starts from a known origin, since opening the board may already have scrolled it to the
    // focused field.
    scrollBoardTo(host.board, 0, 0);
    scrollBoardTo(host.board, 200, 500);
    ShowWindow(host.board, SW_SHOW);
    RECT r = childRect(childrenWithId(host.board, 2000).at(0));
    // The label is measured against the bar's own position, so bar and controls must agree even
    // though they were moved while hidden.
    EXPECT_EQ(r.left, 26 - GetScrollPos(host.board, SB_HORZ));
    EXPECT_EQ(r.top, 7 - 500);
}

TEST_F(TallBoard, HorizontalRequestsMoveOnePixelALine)
{
    setClientSize(host, 300, 600);    // content 900 wide: page 299, largest position 600
    scrollBoardTo(host.board, 0, 0);  // the first field's focus had scrolled it sideways
    struct Row {
        int code;
        int want;
    } rows[] = {
        {SB_LINERIGHT, 1},   {SB_LINERIGHT, 2}, {SB_LINELEFT, 1},
        {SB_PAGERIGHT, 300}, {SB_PAGELEFT, 1},  {SB_LINELEFT, 0},
        {SB_LINELEFT, 0},    {SB_BOTTOM, 0},    {kScrollWheelDown, 0},  // no horizontal meaning
    };
    // Unlike the vertical table, these rows build on each other: 0, 1, 2, 1, then 1 + 299 = 300,
    // back to 1, and down to 0, where a further line left changes nothing.
    for (const Row& row : rows) {
        request(WM_HSCROLL, row.code);
        EXPECT_EQ(GetScrollPos(host.board, SB_HORZ), row.want) << "request " << row.code;
        EXPECT_EQ(firstRow(host).x, 26 - row.want) << "request " << row.code;
    }
}

// The board answers a wheel message by posting a scroll request to itself, so the bar moves only
// once the queue is pumped. The rows run on from each other, and double or partial notches leave
// the position as it was.
TEST_F(TallBoard, WheelMovesFiftyPixelsForOneNotchOnly)
{
    request(WM_VSCROLL, SB_TOP);
    struct Row {
        short delta;
        int want;
    } rows[] = {
        {-120, 50}, {-120, 100}, {120, 50}, {240, 50}, {-240, 50}, {60, 50}, {-1, 50}, {120, 0},
    };
    int previous = 0;
    for (const Row& row : rows) {
        // MAKEWPARAM keeps 16 bits of the delta, so a negative one travels as a large unsigned
        // high word.
        SendMessageA(host.board, WM_MOUSEWHEEL, MAKEWPARAM(0, row.delta), 0);
        EXPECT_EQ(GetScrollPos(host.board, SB_VERT), previous) << "posted, not yet handled";
        pumpMessages();
        previous = row.want;
        EXPECT_EQ(GetScrollPos(host.board, SB_VERT), row.want) << "delta " << row.delta;
    }
    // A turn over a focused answer field reaches the board through the field's parent chain.
    SendMessageA(host.field(1), WM_MOUSEWHEEL, MAKEWPARAM(0, -120), 0);
    pumpMessages();
    EXPECT_EQ(GetScrollPos(host.board, SB_VERT), 50);
}

TEST_F(TallBoard, EnlargingUntilTheContentFitsBringsItBack)
{
    setClientSize(host, 500, 600);
    // Both bars go to their ends first: 998 - 599 + 1 = 400 down and 898 - 499 + 1 = 400 across.
    request(WM_VSCROLL, SB_BOTTOM);
    request(WM_HSCROLL, SB_PAGERIGHT);
    ASSERT_EQ(firstRow(host).y, 7 - 400);
    ASSERT_EQ(firstRow(host).x, 26 - 400);

    setClientSize(host, 600, 800);  // still too small both ways: positions clamp to 200 and 300
    EXPECT_EQ(GetScrollPos(host.board, SB_VERT), 200);
    EXPECT_EQ(firstRow(host).y, 7 - 200);
    EXPECT_EQ(firstRow(host).x, 26 - 300);

    // The client height now equals the content height of 1000, which already counts as fitting;
    // both positions return to 0 and the controls move back with them.
    setClientSize(host, 950, 1000);
    EXPECT_EQ(GetScrollPos(host.board, SB_VERT), 0);
    EXPECT_EQ(GetScrollPos(host.board, SB_HORZ), 0);
    EXPECT_EQ(firstRow(host).y, 7);
    EXPECT_EQ(firstRow(host).x, 26);
    SCROLLINFO v = barInfo(host.board, SB_VERT);
    EXPECT_EQ(v.nPage, 999u) << "visible height is the content's";
    EXPECT_NE(GetWindowLongA(host.board, GWL_STYLE) & WS_VSCROLL, 0)
        << "shown disabled, not hidden";
}
