#include <gtest/gtest.h>

#include "judge/status_colour.h"
#include "judge/verdict.h"

TEST(StatusFill, EveryVerdictWord)
{
    struct {
        const char* text;
        StatusFill fill;
        unsigned long colour;
    } rows[] = {
        {"Anagramme", StatusFill::Anagram, 0x0064FFul},
        {"BRAVO", StatusFill::Solved, 0x00FF00ul},
        {"FAUX", StatusFill::Wrong, 0x0000FFul},
        {"?", StatusFill::None, 0},
        {"Quasiment", StatusFill::Hint, 0x26CBFFul},
        {"y a de l'id\xE9"
         "e",
         StatusFill::Hint, 0x26CBFFul},
        {"bravo", StatusFill::Hint, 0x26CBFFul},  // compared exactly
        {"", StatusFill::Hint, 0x26CBFFul},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(statusFillFor(row.text), row.fill) << row.text;
        EXPECT_EQ(statusFillColour(statusFillFor(row.text)), row.colour) << row.text;
    }
}
