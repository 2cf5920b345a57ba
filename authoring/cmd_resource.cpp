// Placeholder until the resource writer lands: set-resource and get-resource.
#include <cstdio>
#include "authoring/commands.h"

int runSetResourceCommand(int, char**) { std::fprintf(stderr, "zibel set-resource: not available yet\n"); return 2; }
int runGetResourceCommand(int, char**) { std::fprintf(stderr, "zibel get-resource: not available yet\n"); return 2; }
