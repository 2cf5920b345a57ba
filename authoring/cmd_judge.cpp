// Placeholder until the verdict rules land: judge and check.
#include <cstdio>
#include "authoring/commands.h"

int runJudgeCommand(int, char**) { std::fprintf(stderr, "zibel judge: not available yet\n"); return 2; }
int runCheckCommand(int, char**) { std::fprintf(stderr, "zibel check: not available yet\n"); return 2; }
