#pragma once
#include <windows.h>
#include "content/quiz_reader.h"
#include "content/quiz_state.h"

// Fills the record from the built-in block and the executable's package and reward-code resources
// (content/package_format.h), and makes its accent brush in the colour it then holds.
void loadPackage(QuizState* state);

// loadPackage with the resources of `module` (a loaded image or a data-file module) and the given
// built-in block instead of the program's own. Neither the block nor the resources are changed.
LoadOutcome loadPackageFrom(QuizState* state, HMODULE module, const unsigned char* builtInBlock,
                            int builtInBlockSize);
