/*
 * Turns the text of a status label into a fill and the fill into a colour number. The text is read
 * back through verdictOfText, and the six near-miss verdicts share the hint fill with texts that
 * are no verdict.
 */
#include "judge/status_colour.h"

#include "content/gdi_colours.h"
#include "judge/verdict.h"

StatusFill statusFillFor(const char* labelText)
{
    const std::optional<Verdict> verdict = verdictOfText(labelText);
    if (!verdict)
        return kStatusFillHint;  // the board writes only verdicts; anything else reads as a hint
    switch (*verdict) {
    case kVerdictAnagram: return kStatusFillAnagram;
    case kVerdictRight: return kStatusFillSolved;
    case kVerdictWrong: return kStatusFillWrong;
    case kVerdictUnanswered: return kStatusFillNone;
    case kVerdictOneOff:
    case kVerdictTwoOff:
    case kVerdictTooShort:
    case kVerdictTooLong:
    case kVerdictNotFar:
    case kVerdictCloseIdea: break;
    }
    return kStatusFillHint;
}

unsigned long statusFillColour(StatusFill fill)
{
    switch (fill) {
    case kStatusFillAnagram: return rgbValue(kAnagramColour);
    case kStatusFillSolved: return rgbValue(kSolvedColour);
    case kStatusFillWrong: return rgbValue(kWrongColour);
    case kStatusFillHint: return rgbValue(kHintColour);
    case kStatusFillNone: break;
    }
    // Zero is also the value of black, so test the fill for kStatusFillNone, not the colour for
    // zero.
    return 0;
}
