/*
 * Works out which cells are hidden and how far their controls stand from where they were built.
 * nextCellStates gives the new states; cellOffsets and closedHeight derive positions from states
 * alone, so old and new layouts can be compared.
 */
#include "board/hide_solved.h"

#include "board/grid_geometry.h"

namespace {

int closingOfRow(const HideInput& in, int row)
{
    return closingAmount(in.rowHeights[row], in.hintMode);
}

}  // namespace

void nextCellStates(const HideInput& in, const int* states, const int* solved, bool checked,
                    int* next)
{
    int hiddenInRow = 0;
    for (int j = 1; j <= in.count; ++j) {
        next[j] = checked ? states[j] : kCellShown;
        if (!checked)
            continue;
        // A closed row's third cell is not counted, so a closed row never closes again.
        if (next[j] == kCellHidden) {
            ++hiddenInRow;
        } else if (next[j] == kCellShown && solved[j] != 0) {
            next[j] = kCellHidden;
            ++hiddenInRow;
        }
        if (j % kGridColumns == 0) {
            // A short last row never reaches this test, so it cannot close.
            if (hiddenInRow == kGridColumns)
                next[j] = kCellClosesRow;
            hiddenInRow = 0;
        }
    }
}

CellOffsets cellOffsets(const HideInput& in, const int* states, int j)
{
    const int row = gridRow(j);
    int closed = 0;
    for (int r = 0; r < row; ++r)
        if (states[kGridColumns * (r + 1)] == kCellClosesRow)
            closed += closingOfRow(in, r);
    // With rows 200 high, no hint labels and row 0 closed, a hidden cell 4 has its picture at -200
    // and its other controls at -400.
    const int ownShift = states[j] != kCellShown ? in.rowHeights[row] : 0;
    return {-closed, -closed - ownShift};
}

int closedHeight(const HideInput& in, const int* states)
{
    int height = 0;
    for (int j = kGridColumns; j <= in.count; j += kGridColumns)
        if (states[j] == kCellClosesRow)
            height += closingOfRow(in, gridRow(j));
    return height;
}
