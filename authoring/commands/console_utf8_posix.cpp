// The POSIX half: the arguments and the terminal are UTF-8 already.
#include "authoring/commands/console_utf8.h"

std::vector<std::string> commandArgumentsUtf8(int argc, char** argv)
{
    return std::vector<std::string>(argv, argv + argc);
}

void useUtf8Console() {}
