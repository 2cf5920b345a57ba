// What a changed verdict does to its question's hint label and answer picture, by the quiz's
// hintMode. The judge decides; its Win32 half (board/answer_judge_win.cpp) applies the effects to
// the board's controls in the order the fields are listed.
#pragma once

struct HintEffects {
    bool hideHint;       // hide the question's hint label
    bool clearAllShown;  // set allHintsShown back to 0
    bool showHint;       // show the question's hint label
    bool revealPicture;  // replace the question picture with its answer picture
    bool showHintText;   // replace the hint label's text with the question's hint
    bool markSolved;     // set the question's solved flag (never cleared)
};

// The effects of a verdict that just changed: right says whether it is "BRAVO", complete whether
// every slot of the question now holds its accepted answer (looked at only when right).
HintEffects hintEffectsOfChange(int hintMode, bool right, bool complete);

// True when the mode gives every grid cell a hint label (modes 0 and 1 have none).
constexpr bool hasHintLabels(int hintMode)
{
    return hintMode > 1;
}

// True when the mode's hint labels give the word count of the question's first answer ("en 2
// mots"): they are shown from the start and never hidden. The other modes' labels hold the hint.
constexpr bool hintLabelsCountWords(int hintMode)
{
    return hintMode == 5 || hintMode == 7;
}

// True when the mode shows every hint label at once, after a change that leaves every status label
// of the board reading "BRAVO" (and only while allHintsShown is 0).
bool showsEveryHintWhenAllRight(int hintMode);
