// Which fill a status label gets for its text, so that the board and the judge agree on it.
#pragma once

enum StatusFill {
    kStatusFillNone,     // "?": the system's default colours
    kStatusFillAnagram,  // "Anagramme"
    kStatusFillSolved,   // "BRAVO"
    kStatusFillWrong,    // "FAUX"
    kStatusFillHint,     // every other text (the hint words)
};

// The fill for a status label's current text, compared exactly (case and accents count).
StatusFill statusFillFor(const char* labelText);

// The fill's colour (content/gdi_colours.h) as red | green << 8 | blue << 16; the board also uses
// it as the text background, so that the word sits on one even colour. Zero for kStatusFillNone.
unsigned long statusFillColour(StatusFill fill);
