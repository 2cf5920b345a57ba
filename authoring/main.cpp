// zibel: the authoring tool. Dispatches to one command.
#include <cstdio>
#include <cstring>

#include "authoring/commands.h"

namespace {

struct Command {
    const char* name;
    // Gets only what follows the command's name: for "zibel build a.toml", argc is 1 and argv[0]
    // is "a.toml", not the program. The result becomes the exit status.
    int (*run)(int argc, char** argv);
    const char* summary;
};

// The usage text lists the commands in this order. A new command needs only a row here, as both
// the usage text and the dispatch in main walk this table.
const Command kCommands[] = {
    {"build", runBuildCommand, "build QUIZ.toml into a quiz executable"},
    {"extract", runExtractCommand, "write a quiz executable's source and media files back"},
    {"info", runInfoCommand, "summarise a quiz executable"},
    {"set-resource", runSetResourceCommand, "write one resource into an executable"},
    {"get-resource", runGetResourceCommand, "read one resource out of an executable"},
    {"judge", runJudgeCommand, "print the verdict the player gives an answer"},
    {"check", runCheckCommand, "warn about accepted answers that judge surprisingly"},
};

void printUsage(std::FILE* out)
{
    std::fprintf(out, "usage: zibel COMMAND [ARGS...]\n\ncommands:\n");
    // The longest names, such as "set-resource", have 12 characters; a name of more than 13 would
    // push its summary out of the column.
    for (const Command& c : kCommands)
        std::fprintf(out, "  %-13s %s\n", c.name, c.summary);
    std::fprintf(out, "\n'zibel COMMAND --help' describes one command.\n");
}

}  // namespace

int main(int argc, char** argv)
{
    // A missing or unknown command prints the usage to stderr and exits with 2, while asked-for
    // help goes to stdout with 0.
    if (argc < 2) {
        printUsage(stderr);
        return 2;
    }
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0 ||
        std::strcmp(argv[1], "help") == 0) {
        printUsage(stdout);
        return 0;
    }
    for (const Command& c : kCommands)
        if (std::strcmp(argv[1], c.name) == 0)
            return c.run(argc - 2, argv + 2);
    std::fprintf(stderr, "zibel: unknown command '%s'\n\n", argv[1]);
    printUsage(stderr);
    return 2;
}
