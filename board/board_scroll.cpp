/*
 * Works out scroll positions and bar settings from plain numbers, without touching a window or
 * keeping state between calls. scrollRequestTarget takes the raw move from requestedPosition and
 * clamps it, so the cases there may leave the bar's range. fieldScrollTarget does not clamp; its
 * point can be negative or beyond the bars' ends.
 */
#include "board/board_scroll.h"

#include <algorithm>

namespace {

constexpr int kVerticalLine = 310;  // pixels of one arrow click
constexpr int kHorizontalLine = 1;
constexpr int kWheelStep = 50;
constexpr unsigned kWheelNotchAway = 120;
constexpr unsigned kWheelNotchTowards = 65416;  // -120 as an unsigned 16-bit number

int requestedPosition(ScrollAxis axis, int request, const ScrollBarState& bar)
{
    const int p = bar.position;
    const bool vertical = axis == kScrollAxisVertical;
    const int line = vertical ? kVerticalLine : kHorizontalLine;
    switch (request) {
    case kScrollLineUp: return p - line;
    case kScrollLineDown: return p + line;
    case kScrollPageUp: return p - bar.page;
    case kScrollPageDown: return p + bar.page;
    case kScrollThumbPosition: return p;  // the drag has moved the content already
    case kScrollThumbTrack: return bar.trackPosition;
    case kScrollTop: return vertical ? 0 : p;
    case kScrollBottom: return vertical ? bar.maximum : p;
    case kScrollWheelDown: return vertical ? p + kWheelStep : p;
    case kScrollWheelUp: return vertical ? p - kWheelStep : p;
    default: return p;
    }
}

}  // namespace

int scrollRequestTarget(ScrollAxis axis, int request, const ScrollBarState& bar)
{
    const int wanted = requestedPosition(axis, request, bar);
    // An arrow click up from position 100 asks for -210 and ends at the minimum, 0.
    return std::max(bar.minimum, std::min(wanted, bar.maximum));
}

std::optional<ScrollRequest> wheelScrollRequest(unsigned wheelDistance)
{
    if (wheelDistance == kWheelNotchAway)
        return kScrollWheelUp;
    if (wheelDistance == kWheelNotchTowards)
        return kScrollWheelDown;
    return std::nullopt;
}

ScrollRange scrollRangeFor(int contentSize, int clientSize)
{
    const bool fits = contentSize <= clientSize;
    const int visible = fits ? contentSize : clientSize;
    // Content 1000 in a client of 600 gives maximum 998 and page 599, so the furthest position a
    // Win32 bar accepts is 998 - 599 + 1 = 400, exactly the hidden part.
    return ScrollRange{contentSize - 2, std::max(visible - 1, 0), fits};
}

std::optional<ScrollPoint> fieldScrollTarget(ScrollPoint field, ScrollPoint scroll, int boardWidth,
                                             int boardHeight, int rowHeight)
{
    const int px = field.x + 18;
    const int py = field.y;
    const bool inView = scroll.x <= px + 130 && px + 130 <= scroll.x + boardWidth - 15 &&
                        scroll.y <= py && py <= scroll.y + boardHeight - 15;
    if (inView)
        return std::nullopt;
    // The picture row above the field comes into view with it: a field at y 700 under a row 200
    // high gives 700 - 200 - 15 = 485.
    return ScrollPoint{px - 130, py - rowHeight - 15};
}
