// What each hint mode does when a verdict changes: to a wrong one, to "BRAVO" with the question
// complete, and to "BRAVO" with another slot still open; and which modes give the cells hint labels
// and which of those count words. Modes outside 0 to 7 (a package may carry one) act as mode 0,
// except that the modes above 7 have hint labels.
#include <gtest/gtest.h>

#include "judge/hint_effects.h"

namespace {

struct ModeRow {
    int mode;
    bool hidesOnWrong;
    bool showsOnSolve;
    bool revealsOnSolve;
    bool hintTextOnSolve;
    bool allAtOnce;
    bool hasLabels;
    bool countsWords;
};

constexpr ModeRow kModes[] = {
    // mode, hides on wrong, shows on solve, reveals on solve, hint text on solve, all at once,
    // labels, labels count words
    {0, true, false, false, false, false, false, false},
    {1, true, false, true, false, false, false, false},
    {2, true, true, false, false, false, true, false},
    {3, true, true, true, false, false, true, false},
    {4, true, false, false, false, true, true, false},
    {5, false, false, false, false, false, true, true},
    {6, true, false, false, false, false, true, false},
    {7, false, false, false, true, false, true, true},
    {8, true, false, false, false, false, true, false},
    {-1, true, false, false, false, false, false, false},
};

TEST(HintEffects, EveryModeOnEveryKindOfChange)
{
    for (const ModeRow& row : kModes) {
        SCOPED_TRACE(testing::Message() << "hint mode " << row.mode);

        const HintEffects wrong = hintEffectsOfChange(row.mode, false, false);
        EXPECT_EQ(wrong.hideHint, row.hidesOnWrong);
        EXPECT_TRUE(wrong.clearAllShown);
        EXPECT_FALSE(wrong.showHint || wrong.revealPicture || wrong.showHintText ||
                     wrong.markSolved);

        const HintEffects solved = hintEffectsOfChange(row.mode, true, true);
        EXPECT_FALSE(solved.hideHint || solved.clearAllShown);
        EXPECT_TRUE(solved.markSolved);
        EXPECT_EQ(solved.showHint, row.showsOnSolve);
        EXPECT_EQ(solved.revealPicture, row.revealsOnSolve);
        EXPECT_EQ(solved.showHintText, row.hintTextOnSolve);

        const HintEffects open = hintEffectsOfChange(row.mode, true, false);
        EXPECT_FALSE(open.hideHint || open.clearAllShown || open.showHint || open.revealPicture ||
                     open.showHintText || open.markSolved)
            << "a right slot of an open question changes nothing";

        EXPECT_EQ(showsEveryHintWhenAllRight(row.mode), row.allAtOnce);
        EXPECT_EQ(hintLabelsCountWords(row.mode), row.countsWords);
        EXPECT_EQ(hasHintLabels(row.mode), row.hasLabels);
    }
}

}  // namespace
