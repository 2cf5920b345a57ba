// The text colour of the labels that sit on the quiz's accent colour: the number labels, the slot
// labels and the hint labels.
#pragma once

#include "content/quiz_state.h"

// Black on a light accent, white on a dark one: black when the accent's red or green exceeds 69
// (its blue is not looked at). As red | green << 8 | blue << 16.
unsigned long labelTextColour(const QuizState* state);
