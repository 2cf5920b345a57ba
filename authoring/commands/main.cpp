// zibel: the authoring tool. Dispatches to one command.
#include <cstdio>
#include <string>
#include <vector>

#include "authoring/commands/command_line.h"
#include "authoring/commands/commands.h"
#include "authoring/commands/console_utf8.h"
#include "zibel_version.h"

namespace {

// One row of the dispatch table. run gets the arguments after the command's name, so its argc
// counts neither the program nor the command, and what it returns becomes the exit status of the
// tool.
struct Command {
    const char* name;
    int (*run)(int argc, char** argv);
    const char* summary;
};

const Command kCommands[] = {
    {"new", runNewCommand, "write a starter quiz source with its media into a folder"},
    {"build", runBuildCommand, "build QUIZ.toml into a quiz executable"},
    {"extract", runExtractCommand, "write a quiz executable's source and media files back"},
    {"info", runInfoCommand, "summarise a quiz executable"},
    {"sign", runSignCommand, "sign a quiz executable with Authenticode"},
    {"set-resource", runSetResourceCommand, "write one resource into an executable"},
    {"get-resource", runGetResourceCommand, "read one resource out of an executable"},
    {"judge", runJudgeCommand, "print the verdict the player gives an answer"},
    {"check", runCheckCommand, "warn about accepted answers that judge surprisingly"},
    {"html", runHtmlCommand, "write a quiz as one self-contained web page"},
    {"scorm", runScormCommand, "write a quiz as a SCORM package for a learning platform"},
    {"studio", runStudioCommand, "write Zibel Studio, the page that makes and exports quizzes"},
};

// Compares whole names, case included, and gives null for an unknown one. main relies on that null
// twice: to fall through to the tool's own options, and to tell a misplaced command from an
// unknown one.
const Command* findCommand(const std::string& name)
{
    for (const Command& c : kCommands)
        if (name == c.name)
            return &c;
    return nullptr;
}

std::string usageText()
{
    std::string text = "usage: zibel COMMAND [ARGS...]\n"
                       "       zibel --version\n"
                       "\n"
                       "commands:\n";
    // A row is cut off at 127 characters by snprintf, newline included, so a much longer summary
    // needs a larger buffer.
    char line[128];
    for (const Command& c : kCommands) {
        std::snprintf(line, sizeof line, "  %-13s %s\n", c.name, c.summary);
        text += line;
    }
    return text + "\n"
                  "'zibel COMMAND --help' describes one command. Every command takes the\n"
                  "arguments after -- as they are, even those that begin with '-'.\n";
}

}  // namespace

int main(int argc, char** argv)
{
    // Every command takes its arguments, file names among them, in UTF-8: on Windows argv holds
    // ANSI text, so they are taken again from the wide command line.
    std::vector<std::string> utf8 = commandArgumentsUtf8(argc, argv);
    // The commands take a char**, so these pointers refer into the strings of utf8. That vector
    // must neither change nor go away while argv is in use.
    std::vector<char*> pointers;
    for (std::string& a : utf8)
        pointers.push_back(&a[0]);
    // Keeps argv[argc] null, as in the argv that main is given. The entry is not counted, since
    // argc is taken from utf8.size().
    pointers.push_back(nullptr);
    argc = static_cast<int>(utf8.size());
    argv = pointers.data();

    // A command is looked up before any option is parsed, so that options after its name are left
    // to the command itself. For "zibel build quiz.toml", argc is 3 and runBuildCommand gets an
    // argc of 1 with "quiz.toml" as argv[0].
    if (argc >= 2)
        if (const Command* c = findCommand(argv[1]))
            return c->run(argc - 2, argv + 2);

    // No command first: the tool's own options.
    const std::string usage = usageText();
    CommandLine args("", usage.c_str());
    bool version = false;
    args.flag("--version", &version);
    // A status of zero or more ends the tool with that status; a negative one means go on.
    if (const int status = args.parse(argc - 1, argv + 1); status >= 0)
        return status;
    if (version && !args.positional().empty())
        return args.misuse("--version takes no arguments");
    if (version) {
        std::printf("zibel %s\n", ZIBEL_VERSION);
        return 0;
    }
    if (args.positional().empty())
        return args.misuse("give a command");
    const std::string& name = args.positional()[0];
    if (name == "help") {
        std::fputs(usage.c_str(), stdout);
        return 0;
    }
    // argv[1] was not a command, so a known name found here stood behind something else on the
    // command line.
    if (findCommand(name))
        return args.misuse("the command comes first: zibel " + name + " ...");
    return args.misuse("unknown command '" + name + "'");
}
