#pragma once
#include <windows.h>
#include "content/quiz_state.h"

// Fills the record from the built-in block and the executable's "PATCH" 104 and 105 resources.
void loadPackage(QuizState* state);
