/*
 * Checks that labelTextColour answers black or white according to the accent colour held in a
 * QuizState.
 */
#include <gtest/gtest.h>

#include "board/label_colour.h"

TEST(LabelColour, BlackOnLightAccentsWhiteOnDarkOnes)
{
    constexpr unsigned long kBlack = 0x000000;
    constexpr unsigned long kWhite = 0xFFFFFF;
    struct {
        int red;
        int green;
        int blue;
        unsigned long want;
    } rows[] = {
        {50, 60, 200, kWhite},   {70, 0, 0, kBlack},  {0, 70, 0, kBlack},
        {69, 69, 255, kWhite},   {0, 0, 255, kWhite}, {90, 95, 150, kBlack},
        {255, 255, 255, kBlack}, {0, 0, 0, kWhite},
    };
    QuizState state;
    // Blue alone never tips these rows to black: {69, 69, 255} stays white, while 70 in red or
    // green alone gives black.
    for (const auto& row : rows) {
        state.accentRed = row.red;
        state.accentGreen = row.green;
        state.accentBlue = row.blue;
        EXPECT_EQ(labelTextColour(&state), row.want)
            << "accent (" << row.red << ", " << row.green << ", " << row.blue << ")";
    }
}
