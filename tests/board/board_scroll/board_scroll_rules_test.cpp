// The scrolling rules without a window: request targets, wheel distances, bar ranges and the
// answer-field scroll target.
#include <gtest/gtest.h>

#include "board/board_scroll.h"

namespace {

// A content 1000 pixels high seen through 600: range 0 to 998, page 599.
constexpr ScrollBarState bar(int position, int trackPosition = 0)
{
    // The maximum is the content less 2 and the page is the client height less 1. A real bar with
    // these values stops at 998 - 599 + 1 = 400, but the rules tested here clamp to the range
    // alone, so targets up to 998 are right.
    return ScrollBarState{0, 998, 599, position, trackPosition};
}

// A vertical line is 310 pixels, a wheel notch 50 and a page the bar's page of 599, while a
// horizontal line is a single pixel. Results are cut to the range: 200 - 310 gives 0 and 600 + 599
// gives 998. A request the axis does not know returns the start position.
TEST(ScrollRules, RequestTargets)
{
    struct Row {
        ScrollAxis axis;
        int request;
        int start;
        int want;
    } rows[] = {
        {kScrollAxisVertical, kScrollLineDown, 0, 310},
        {kScrollAxisVertical, kScrollLineUp, 400, 90},
        {kScrollAxisVertical, kScrollLineUp, 200, 0},  // clamped to the range
        {kScrollAxisVertical, kScrollPageDown, 100, 699},
        {kScrollAxisVertical, kScrollPageUp, 700, 101},
        {kScrollAxisVertical, kScrollPageDown, 600, 998},
        {kScrollAxisVertical, kScrollThumbPosition, 123, 123},
        {kScrollAxisVertical, kScrollTop, 500, 0},
        {kScrollAxisVertical, kScrollBottom, 0, 998},
        {kScrollAxisVertical, kScrollWheelDown, 100, 150},
        {kScrollAxisVertical, kScrollWheelUp, 100, 50},
        {kScrollAxisVertical, kScrollWheelUp, 20, 0},
        {kScrollAxisVertical, 8, 100, 100},  // SB_ENDSCROLL and anything unknown
        {kScrollAxisHorizontal, kScrollLineDown, 100, 101},
        {kScrollAxisHorizontal, kScrollLineUp, 100, 99},
        {kScrollAxisHorizontal, kScrollLineUp, 0, 0},
        {kScrollAxisHorizontal, kScrollPageDown, 100, 699},
        {kScrollAxisHorizontal, kScrollPageUp, 100, 0},
        {kScrollAxisHorizontal, kScrollTop, 100, 100},  // only the vertical bar knows these
        {kScrollAxisHorizontal, kScrollBottom, 100, 100},
        {kScrollAxisHorizontal, kScrollWheelDown, 100, 100},
        {kScrollAxisHorizontal, kScrollWheelUp, 100, 100},
    };
    for (const Row& row : rows)
        EXPECT_EQ(scrollRequestTarget(row.axis, row.request, bar(row.start)), row.want)
            << (row.axis == kScrollAxisVertical ? "vertical" : "horizontal") << " request "
            << row.request << " from " << row.start;

    // Dragging follows the track position and ignores the current one, on both axes; 2000 is cut
    // to the maximum of 998.
    for (ScrollAxis axis : {kScrollAxisVertical, kScrollAxisHorizontal}) {
        EXPECT_EQ(scrollRequestTarget(axis, kScrollThumbTrack, bar(100, 640)), 640);
        EXPECT_EQ(scrollRequestTarget(axis, kScrollThumbTrack, bar(100, 2000)), 998);
    }
}

// The distance is the high word of the wheel message taken as unsigned, so a notch down of -120
// arrives as 65536 - 120 = 65416.
TEST(ScrollRules, OnlyOneWheelNotchScrolls)
{
    EXPECT_EQ(wheelScrollRequest(120), kScrollWheelUp);
    EXPECT_EQ(wheelScrollRequest(65416), kScrollWheelDown) << "-120 as an unsigned high word";
    // The list holds the neighbours of both accepted values and the double notches: 65296 stands
    // for -240, 65415 for -121 and 65417 for -119.
    for (unsigned distance : {0u, 1u, 60u, 119u, 121u, 240u, 65296u, 65415u, 65417u, 65535u})
        EXPECT_EQ(wheelScrollRequest(distance), std::nullopt) << distance;
}

// The maximum is the content less 2. The page is the smaller of content and client less 1, but not
// below 0: 80 in 600 gives 79, and 900 in 0 gives 0. The position is reset once the client is at
// least as large as the content, so 600 in 600 resets and 601 in 600 does not.
TEST(ScrollRules, RangesFromContentAndClientSize)
{
    struct Row {
        int content;
        int client;
        int maximum;
        int page;
        bool reset;
    } rows[] = {
        {1000, 600, 998, 599, false}, {601, 600, 599, 599, false}, {600, 600, 598, 599, true},
        {80, 600, 78, 79, true},      {0, 600, -2, 0, true},       {900, 0, 898, 0, false},
    };
    for (const Row& row : rows) {
        const ScrollRange range = scrollRangeFor(row.content, row.client);
        EXPECT_EQ(range.maximum, row.maximum) << row.content << " in " << row.client;
        EXPECT_EQ(range.page, row.page) << row.content << " in " << row.client;
        EXPECT_EQ(range.resetPosition, row.reset) << row.content << " in " << row.client;
    }
}

// A target puts the field 112 from the left and 15 from the top: 610 - 112 = 498 and 586 - 15 =
// 571. A row height is taken off as well, 700 - 15 - 173 = 512. Both coordinates are given even if
// only one was out of view, and they may be negative, since nothing is clamped at this step.
TEST(ScrollRules, FieldScrollTarget)
{
    // A 900 x 600 board: a field is in view while its x + 148 lies within the board's width less
    // 15 and its top within the height less 15.
    struct Row {
        ScrollPoint field;
        ScrollPoint scroll;
        int rowHeight;
        bool moves;
        ScrollPoint want;
    } rows[] = {
        {{610, 5}, {0, 0}, 0, false, {}},
        {{610, 585}, {0, 0}, 0, false, {}},  // the lowest top still in view
        {{610, 586}, {0, 0}, 0, true, {498, 571}},
        {{610, 1005}, {0, 0}, 0, true, {498, 990}},
        {{610, 5}, {0, 100}, 0, true, {498, -10}},  // above the view
        {{737, 5}, {0, 0}, 0, false, {}},           // 737 + 148 = 885, the right edge
        {{738, 5}, {0, 0}, 0, true, {626, -10}},
        {{40, 300}, {200, 0}, 0, true, {-72, 285}},   // left of the view
        {{100, 700}, {0, 0}, 173, true, {-12, 512}},  // a picture row stands fully in view
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message()
                     << "field (" << row.field.x << ", " << row.field.y << "), scroll ("
                     << row.scroll.x << ", " << row.scroll.y << ")");
        const std::optional<ScrollPoint> target =
            fieldScrollTarget(row.field, row.scroll, 900, 600, row.rowHeight);
        // Has to stop the test on a mismatch in either direction; rows that do not move leave
        // their wanted point empty, and it is not compared.
        ASSERT_EQ(target.has_value(), row.moves);
        if (target) {
            EXPECT_EQ(target->x, row.want.x);
            EXPECT_EQ(target->y, row.want.y);
        }
    }
}

}  // namespace
