// Which cells hide and which rows close, and where that leaves each cell's controls.
#include <gtest/gtest.h>

#include <vector>

#include "board/hide_solved.h"

namespace {

// States and solved flags by question number, entry 0 unused.
using Cells = std::vector<int>;

Cells relayout(const HideInput& in, const Cells& states, const Cells& solved, bool checked)
{
    // Filled with -1, which is no valid state, so an entry that nextCellStates leaves unwritten
    // shows up as a mismatch.
    Cells next(states.size(), -1);
    nextCellStates(in, states.data(), solved.data(), checked, next.data());
    // No question owns entry 0; setting it to 0 matches the leading 0 of the expected lists.
    next[0] = 0;
    return next;
}

const int kRows[] = {260, 195, 100};

}  // namespace

TEST(HideSolvedRules, NextStates)
{
    // State 0 is a shown cell, 1 a hidden one, and 2 marks the third cell of a closed row, itself
    // hidden too. Unchecking takes 1 and 2 alike back to 0.
    struct {
        const char* name;
        int count;
        Cells states, solved;
        bool checked;
        Cells want;
    } cases[] = {
        {"a full row closes at its third cell",
         6,
         {0, 0, 0, 0, 0, 0, 0},
         {0, 1, 1, 1, 0, 0, 0},
         true,
         {0, 1, 1, 2, 0, 0, 0}},
        {"a closed row stays as it is",
         6,
         {0, 1, 1, 2, 0, 0, 0},
         {0, 1, 1, 1, 0, 0, 0},
         true,
         {0, 1, 1, 2, 0, 0, 0}},
        {"a lone solved cell only hides",
         6,
         {0, 0, 0, 0, 0, 0, 0},
         {0, 0, 1, 0, 0, 0, 0},
         true,
         {0, 0, 1, 0, 0, 0, 0}},
        {"hidden cells count towards their row", 3, {0, 1, 1, 0}, {0, 1, 1, 1}, true, {0, 1, 1, 2}},
        {"a row of fewer than three never closes",
         8,
         {0, 0, 0, 0, 0, 0, 0, 0, 0},
         {0, 0, 0, 0, 0, 0, 0, 1, 1},
         true,
         {0, 0, 0, 0, 0, 0, 0, 1, 1}},
        {"unchecked shows every cell",
         6,
         {0, 1, 1, 2, 1, 0, 0},
         {0, 1, 1, 1, 1, 0, 0},
         false,
         {0, 0, 0, 0, 0, 0, 0}},
        {"unsolved cells stay shown", 3, {0, 0, 0, 0}, {0, 0, 0, 0}, true, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const HideInput in = {c.count, kRows, 0};
        EXPECT_EQ(relayout(in, c.states, c.solved, c.checked), c.want);
    }
}

TEST(HideSolvedRules, OffsetsFollowTheStates)
{
    // Row 0 closed, question 5 hidden in row 1.
    const Cells states = {0, 1, 1, 2, 0, 1, 0, 0};
    // Closing row 0 lifts everything in later rows by its 260. A hidden cell's other controls also
    // rise by their own row's height, so question 5 gets -260 - 195 = -455. Hint mode 5 adds 65
    // for the closed row alone: -325, then -325 - 195 = -520. Question 7 shows that a hidden cell
    // in an unclosed row moves nothing below it.
    struct {
        int hintMode;
        int j;
        CellOffsets want;
    } cases[] = {
        {0, 1, {0, -260}},    {0, 3, {0, -260}},    {0, 4, {-260, -260}}, {0, 5, {-260, -455}},
        {0, 7, {-260, -260}}, {5, 4, {-325, -325}}, {5, 5, {-325, -520}}, {1, 7, {-260, -260}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.hintMode << ", question " << c.j);
        const HideInput in = {7, kRows, c.hintMode};
        const CellOffsets got = cellOffsets(in, states.data(), c.j);
        EXPECT_EQ(got.picture, c.want.picture);
        EXPECT_EQ(got.others, c.want.others);
    }
    // Only the closed row counts here; hidden question 5 adds nothing. Mode 2 brings in the extra
    // 65 for the hint label.
    EXPECT_EQ(closedHeight({7, kRows, 0}, states.data()), 260);
    EXPECT_EQ(closedHeight({7, kRows, 2}, states.data()), 325);
    const Cells shown(8, 0);
    EXPECT_EQ(closedHeight({7, kRows, 0}, shown.data()), 0);
    EXPECT_EQ(cellOffsets({7, kRows, 0}, shown.data(), 7).others, 0);
}
