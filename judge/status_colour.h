// Which fill a status label gets for its text, so that the board and the judge agree on it.
#pragma once

enum class StatusFill {
    None,     // "?" and anything the board leaves to the system's default colours
    Anagram,  // "Anagramme": 255,100,0
    Solved,   // "BRAVO": 0,255,0
    Wrong,    // "FAUX": 255,0,0
    Hint,     // every other text (the hint words): 255,203,38
};

// The fill for a status label's current text, compared exactly (case and accents count).
StatusFill statusFillFor(const char* labelText);

// The fill's colour as red | green << 8 | blue << 16; the board also uses it as the text
// background, so that the word sits on one even colour. Zero for StatusFill::None.
unsigned long statusFillColour(StatusFill fill);
