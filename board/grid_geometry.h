// Geometry of the three-column grid of the picture, audio and video kinds: where each control of
// cell j stands, in board client coordinates at scroll position 0. Question j sits in column
// (j - 1) mod 3 of row (j - 1) / 3; rows are laid out from the board's layout cursor (the row top),
// and a row's picture boxes are as high as its tallest picture.
#pragma once

#include <cstddef>

#include "judge/hint_effects.h"

constexpr int kGridColumns = 3;
constexpr int kGridColumnPitch = 290;
constexpr int kPictureBoxSide = 260;  // question pictures are fitted into 260 x 260
constexpr int kHintLabelHeight = 65;

struct ControlPlace {
    int x;
    int y;
    int width;
    int height;
};

constexpr int gridColumn(int j)
{
    return (j - 1) % kGridColumns;
}
constexpr int gridRow(int j)
{
    return (j - 1) / kGridColumns;
}
// Left edge of a cell; with two slots the slot labels stand left of the first column.
constexpr int cellLeft(int column, int slots)
{
    return kGridColumnPitch * column + (slots == 2 ? 106 : 46);
}

// What the kind of quiz decides about a cell.
struct CellKindLayout {
    bool picture;   // the host static shows the question picture, sized by it
    int hostWidth;  // host static of a media cell
    int hostHeight;
    int answerOffset;  // answer area below the row top, beyond the row height for pictures
    int fieldOffset;   // answer fields' x offset in the cell (play and stop buttons before them)
    int areaWidth;     // width of the answer area
};

// The layout of kind 1 (picture), 2 (audio) or 3 (video); null for any other kind.
const CellKindLayout* cellKindLayout(int kind);

// y of the answer area of a row whose top is rowTop and whose pictures are rowHeight high.
int answerTop(const CellKindLayout& layout, int rowTop, int rowHeight);

// Height of the band below the answer area's top that a row's fields, statuses and hint labels
// take: the next row starts that far below it.
constexpr int answerBandHeight(int hintMode)
{
    return hasHintLabels(hintMode) ? 140 : 60;
}

// How far later rows move up when a row of that height closes: the row, and its hint labels too
// when the hint mode creates them.
constexpr int closingAmount(int rowHeight, int hintMode)
{
    return rowHeight + (hasHintLabels(hintMode) ? kHintLabelHeight : 0);
}

// The picture static of a w x h picture, centred in the cell's 260 x rowHeight box; both halves
// truncate toward zero.
ControlPlace picturePlace(int cellX, int rowTop, int rowHeight, int w, int h);

ControlPlace numberLabelPlace(int cellX, int top);
ControlPlace hintLabelPlace(int cellX, int top);
// Slot label 1 or 2, beside the first column only.
ControlPlace slotLabelPlace(int slot, int top);
ControlPlace playButtonPlace(int cellX, int top);
ControlPlace stopButtonPlace(int cellX, int top);

// Answer field and status label of slot 1 or 2 in a quiz of 1 or 2 slots.
struct AnswerPlaces {
    ControlPlace field;
    ControlPlace status;
};
AnswerPlaces answerPlaces(const CellKindLayout& layout, int cellX, int top, int slots, int slot);

// The hint label's text in hint modes 5 and 7: "en N mot" with "s" when N > 1, N the word count of
// the first accepted answer. size is the buffer's size.
void wordCountHint(const char* answer, char* text, std::size_t size);

// The tallest of a row's three picture heights.
int rowHeightOf(const int heights[kGridColumns]);
