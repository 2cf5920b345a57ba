// Placeholder until the quiz source reader lands.
#include <cstdio>
#include "authoring/commands.h"

int runCheckCommand(int, char**) { std::fprintf(stderr, "zibel check: not available yet\n"); return 2; }
