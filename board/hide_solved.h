// Hiding solved picture cells, as rules over the cells' states. While the Hide box is checked every
// solved cell gives up its picture and hint label, its other controls moving up by its row's
// height; a row whose three cells are all hidden closes, moving every later cell up by the row's
// closing amount. Unchecking restores every cell. The states alone decide where each control
// stands, so the board moves each control by the difference between two layouts.
#pragma once

// cellState values, per question number j (entry 0 unused).
constexpr int kCellShown = 0;
constexpr int kCellHidden = 1;
constexpr int kCellClosesRow = 2;  // hidden, and the third cell of a row that has closed

struct HideInput {
    int count;              // questions, at most 96
    const int* rowHeights;  // per row of three
    int hintMode;
};

// The states after one relayout. With the box checked, cells solved and still shown become
// hidden, and the third cell of a row holding three hidden cells closes the row; a row once
// closed stays closed, and a last row of fewer than three cells never closes. With the box
// unchecked every cell is shown. states and next are indexed 1..count; solved[j] is nonzero for a
// solved question.
void nextCellStates(const HideInput& in, const int* states, const int* solved, bool checked,
                    int* next);

// Vertical offsets of cell j's controls from where the board built them, for given states.
struct CellOffsets {
    int picture;  // picture static and hint label
    int others;   // number label, answer fields, status labels
};
CellOffsets cellOffsets(const HideInput& in, const int* states, int j);

// Total height given up by the closed rows.
int closedHeight(const HideInput& in, const int* states);
