#include "judge/status_colour.h"

#include "judge/verdict.h"

StatusFill statusFillFor(const char* labelText)
{
    const std::optional<Verdict> verdict = verdictOfText(labelText);
    if (!verdict)
        return StatusFill::Hint;  // the board writes only verdicts; anything else reads as a hint
    switch (*verdict) {
    case Verdict::Anagram: return StatusFill::Anagram;
    case Verdict::Right: return StatusFill::Solved;
    case Verdict::Wrong: return StatusFill::Wrong;
    case Verdict::Unanswered: return StatusFill::None;
    case Verdict::OneOff:
    case Verdict::TwoOff:
    case Verdict::TooShort:
    case Verdict::TooLong:
    case Verdict::NotFar:
    case Verdict::CloseIdea: break;
    }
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
