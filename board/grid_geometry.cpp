/*
 * Places the controls of a grid cell by arithmetic alone, keeping no state. cellKindLayout picks
 * one of three constant layouts, answerTop turns it and the row's top into the top of the answer
 * area, and the label, button and answer functions measure down from there. Pictures are the
 * exception: picturePlace works from the row top.
 */
#include "board/grid_geometry.h"

#include <cstdio>

#include "judge/text_compare.h"

namespace {

// Picture cells put their answer area below the row's picture boxes; media cells below their
// host static (nothing for audio, the 200-pixel player view for video).
constexpr CellKindLayout kPictureCell = {true, 0, 0, 10, 0, 260};
constexpr CellKindLayout kAudioCell = {false, 0, 0, 0, 20, 240};
// The answer area starts 10 pixels below the 200-pixel player, and 20 for the buttons plus 240 for
// the answers match the host's width of 260.
constexpr CellKindLayout kVideoCell = {false, 260, 200, 210, 20, 240};

}  // namespace

const CellKindLayout* cellKindLayout(int kind)
{
    switch (kind) {
    case 1: return &kPictureCell;
    case 2: return &kAudioCell;
    case 3: return &kVideoCell;
    default: return nullptr;
    }
}

int answerTop(const CellKindLayout& layout, int rowTop, int rowHeight)
{
    return rowTop + layout.answerOffset + (layout.picture ? rowHeight : 0);
}

ControlPlace picturePlace(int cellX, int rowTop, int rowHeight, int w, int h)
{
    // A 200 x 150 picture in a row 260 high at (46, 5) lands at (46 + 30, 5 + 55) = (76, 60).
    return {cellX + (kPictureBoxSide - w) / 2, rowTop + (rowHeight - h) / 2, w, h};
}

ControlPlace numberLabelPlace(int cellX, int top)
{
    return {cellX - 28, top + 2, 27, 17};
}

ControlPlace hintLabelPlace(int cellX, int top)
{
    return {cellX, top + 46, 260, kHintLabelHeight};
}

ControlPlace slotLabelPlace(int slot, int top)
{
    return slot == 1 ? ControlPlace{4, top + 2, 95, 20} : ControlPlace{3, top + 22, 95, 20};
}

ControlPlace playButtonPlace(int cellX, int top)
{
    return {cellX, top, 20, 20};
}

ControlPlace stopButtonPlace(int cellX, int top)
{
    return {cellX, top + 20, 20, 19};
}

AnswerPlaces answerPlaces(const CellKindLayout& layout, int cellX, int top, int slots, int slot)
{
    const int x = cellX + layout.fieldOffset;
    const int w = layout.areaWidth;
    if (slots != 2)
        return {{x, top, w, 20}, {x, top + 19, w, 20}};
    const int y = top + 19 * (slot - 1);
    // In a 240-pixel area the field is 181 wide and the status starts at 180, so the two overlap
    // by one pixel column.
    return {{x, y, w - 59, 20}, {x + w - 60, y, 60, 20}};
}

void wordCountHint(const char* answer, char* text, std::size_t size)
{
    const int words = countWords(answer);
    std::snprintf(text, size, "en %d mot%s", words, words > 1 ? "s" : "");
}

int rowHeightOf(const int heights[kGridColumns])
{
    int tallest = heights[0];
    for (int c = 1; c < kGridColumns; ++c)
        if (heights[c] > tallest)
            tallest = heights[c];
    return tallest;
}
