// Placeholder until the quiz builder lands: build, extract and info.
#include <cstdio>
#include "authoring/commands.h"

static int notYet(const char* name)
{
    std::fprintf(stderr, "zibel %s: not available in this build yet\n", name);
    return 2;
}
int runBuildCommand(int, char**) { return notYet("build"); }
int runExtractCommand(int, char**) { return notYet("extract"); }
int runInfoCommand(int, char**) { return notYet("info"); }
