#pragma once
#include <windows.h>
#include "content/quiz_state.h"

// Fills the record from the built-in block and the executable's "PATCH" 104 and 105 resources.
void loadPackage(QuizState* state);

// How a load ended; the messages name the same failures for the user.
enum LoadOutcome {
    kLoadOk = 0,
    kLoadBuiltInBlockFailed = 1,  // "Erreur dans le décryptage"
    kLoadNoPackage = 2,           // the key text; the fallback quiz
    kLoadPackageFailed = 3,       // "Erreur dans le décryptage des reponses"
    kLoadRewardCodesFailed = 4,   // "Erreur dans le décryptage des codes"
};

// loadPackage with the resources of `module` (a loaded image or a data-file module) and the given
// built-in block instead of the program's own. Neither the block nor the resources are changed.
LoadOutcome loadPackageFrom(QuizState* state, HMODULE module, const unsigned char* builtInBlock,
                            int builtInBlockSize);
