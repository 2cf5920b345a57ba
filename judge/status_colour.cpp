#include "judge/status_colour.h"

#include <cstring>

StatusFill statusFillFor(const char* labelText)
{
    if (std::strcmp(labelText, "Anagramme") == 0)
        return StatusFill::Anagram;
    if (std::strcmp(labelText, "BRAVO") == 0)
        return StatusFill::Solved;
    if (std::strcmp(labelText, "FAUX") == 0)
        return StatusFill::Wrong;
    if (std::strcmp(labelText, "?") == 0)
        return StatusFill::None;
    return StatusFill::Hint;
}

unsigned long statusFillColour(StatusFill fill)
{
    auto rgb = [](unsigned long r, unsigned long g, unsigned long b) {
        return r | g << 8 | b << 16;
    };
    switch (fill) {
    case StatusFill::Anagram: return rgb(255, 100, 0);
    case StatusFill::Solved: return rgb(0, 255, 0);
    case StatusFill::Wrong: return rgb(255, 0, 0);
    case StatusFill::Hint: return rgb(255, 203, 38);
    case StatusFill::None: break;
    }
    return 0;
}
