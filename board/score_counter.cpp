/*
 * Formats the score with snprintf; a zero size leaves text untouched.
 */
#include "board/score_counter.h"

#include <cstdio>

void scoreCounterText(int solved, int total, char* text, std::size_t size)
{
    if (size == 0)
        return;
    std::snprintf(text, size, " %d / %d", solved, total);
}
