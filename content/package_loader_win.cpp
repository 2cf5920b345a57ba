#include "content/package_loader_win.h"

// Call site for the package loader; until it is built the record keeps its construction defaults.
void loadPackage(QuizState*) {}
