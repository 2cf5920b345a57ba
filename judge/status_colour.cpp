#include "judge/status_colour.h"

#include "content/gdi_colours.h"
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
    switch (fill) {
    case StatusFill::Anagram: return rgbValue(kAnagramColour);
    case StatusFill::Solved: return rgbValue(kSolvedColour);
    case StatusFill::Wrong: return rgbValue(kWrongColour);
    case StatusFill::Hint: return rgbValue(kHintColour);
    case StatusFill::None: break;
    }
    return 0;
}
