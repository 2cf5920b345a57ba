// What each hint mode does when a verdict changes: to a wrong one, to "BRAVO" with the question
// complete, and to "BRAVO" with another slot still open. Modes outside 0 to 7 (a package may carry
// one) act as mode 0.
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
};

constexpr ModeRow kModes[] = {
    {0, true, false, false, false, false}, {1, true, false, true, false, false},
    {2, true, true, false, false, false},  {3, true, true, true, false, false},
    {4, true, false, false, false, true},  {5, false, false, false, false, false},
    {6, true, false, false, false, false}, {7, false, false, false, true, false},
    {8, true, false, false, false, false}, {-1, true, false, false, false, false},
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
    }
}

}  // namespace
