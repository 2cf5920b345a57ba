/*
 * Turns a changed verdict and the hint mode into a set of flags, all false unless a rule sets
 * them, and leaves applying them to the caller.
 */
#include "judge/hint_effects.h"

HintEffects hintEffectsOfChange(int hintMode, bool right, bool complete)
{
    HintEffects effects = {};
    if (!right) {
        effects.hideHint = !hintLabelsCountWords(hintMode);
        effects.clearAllShown = true;
        return effects;
    }
    if (!complete)
        return effects;  // a two-slot question with its other slot still open
    effects.markSolved = true;
    // Mode 3 passes this test and the next, so it shows the hint and the picture.
    effects.showHint = hintMode == 2 || hintMode == 3;
    effects.revealPicture = hintMode == 1 || hintMode == 3;
    effects.showHintText = hintMode == 7;
    return effects;
}

bool showsEveryHintWhenAllRight(int hintMode)
{
    return hintMode == 4;
}
