/*
 * Checks the score text against exact strings, first in a full-size buffer, then in buffers too
 * small for it.
 */
#include "board/score_counter.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

TEST(ScoreCounterText, LeadingSpaceThenSolvedSlashTotal)
{
    struct Row {
        int solved;
        int total;
        const char* want;
    };
    const Row rows[] = {
        {0, 10, " 0 / 10"},
        {3, 10, " 3 / 10"},
        {1, 1, " 1 / 1"},
        {0, 0, " 0 / 0"},
        {INT_MIN, INT_MIN, " -2147483648 / -2147483648"},  // the widest two counts still fit
    };
    for (const Row& row : rows) {
        // The widest row takes 26 characters and a terminator, so a kScoreCounterSize below 27
        // fails here.
        char text[kScoreCounterSize];
        scoreCounterText(row.solved, row.total, text, sizeof text);
        EXPECT_STREQ(text, row.want) << row.solved << " of " << row.total;
    }
}

TEST(ScoreCounterText, ShortBufferIsCutAndStaysTerminated)
{
    // Holds no zero byte beforehand, so the terminator must come from the call; four of the text's
    // eight characters fit before it.
    char text[5] = {'x', 'x', 'x', 'x', 'x'};
    scoreCounterText(12, 40, text, sizeof text);
    EXPECT_EQ(std::string(text), " 12 ");
    char untouched = 'x';
    // With size 0 not even a terminator may be written.
    scoreCounterText(1, 2, &untouched, 0);
    EXPECT_EQ(untouched, 'x');
}
