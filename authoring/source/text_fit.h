// What `zibel check` finds in the texts an author writes for the header and the rows: texts wider
// than the label the player shows them in, which the player cuts off.
#pragma once

#include <string>

#include "authoring/base/diagnostics.h"
#include "authoring/source/quiz_source.h"

// Width in pixels of a code page 1252 text in one of the player's fonts (a 256-entry advance
// table from authoring/fonts/player_fonts.h).
int textWidth(const unsigned char (&advance)[256], const std::string& text);

// Adds a warning, with the text's width and the room it has, for each text that does not fit.
void checkTextFit(const QuizSource& quiz, Diagnostics& diagnostics);
