/*
 * Checks the two steps from a status label's text to its fill kind and on to a colour; a text with
 * no fill of its own gets the hint fill.
 */
#include <gtest/gtest.h>

#include "judge/status_colour.h"
#include "judge/verdict.h"

TEST(StatusFill, EveryVerdictWord)
{
    struct {
        const char* text;
        StatusFill fill;
        // Byte order is 0x00BBGGRR, so 0x0064FF is red 255, green 100.
        unsigned long colour;
    } rows[] = {
        {"Anagramme", kStatusFillAnagram, 0x0064FFul},
        {"BRAVO", kStatusFillSolved, 0x00FF00ul},
        {"FAUX", kStatusFillWrong, 0x0000FFul},
        {"?", kStatusFillNone, 0},
        {"Quasiment", kStatusFillHint, 0x26CBFFul},
        {"y a de l'id\xE9"
         "e",
         kStatusFillHint, 0x26CBFFul},
        {"bravo", kStatusFillHint, 0x26CBFFul},  // compared exactly
        {"", kStatusFillHint, 0x26CBFFul},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(statusFillFor(row.text), row.fill) << row.text;
        EXPECT_EQ(statusFillColour(statusFillFor(row.text)), row.colour) << row.text;
    }
}
