/*
 * The constructor sorts the arguments into positional ones, flags and option values, stopping at
 * the first error. Commands then pass the result to answerHelpOrMisuse before they look anything
 * up.
 */
#include "authoring/command_line.h"

#include <algorithm>
#include <cstdio>

CommandLine::CommandLine(int argc, char** argv, const std::vector<std::string>& valueOptions,
                         const std::vector<std::string>& flags)
{
    auto known = [](const std::vector<std::string>& list, const std::string& a) {
        return std::find(list.begin(), list.end(), a) != list.end();
    };
    bool onlyPositional = false;
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        if (onlyPositional || a.empty() || a[0] != '-' || a == "-") {
            positional_.push_back(a);
        } else if (a == "--") {
            // The "--" itself is dropped; after it even "-x" is positional.
            onlyPositional = true;
        } else if (a == "--help" || a == "-h") {
            help_ = true;
        } else if (known(flags, a)) {
            flags_.push_back(a);
        } else if (known(valueOptions, a)) {
            if (i + 1 >= argc) {
                // Later arguments stay unread, so only a --help before the mistake counts.
                error_ = "option " + a + " needs a value";
                return;
            }
            values_.emplace_back(a, argv[++i]);
        } else {
            error_ = "unknown option " + a;
            return;
        }
    }
}

bool CommandLine::flag(const std::string& name) const
{
    return std::find(flags_.begin(), flags_.end(), name) != flags_.end();
}

std::string CommandLine::value(const std::string& name) const
{
    // The last one wins: "-o a -o b" gives b. An option that is absent looks the same as one given
    // an empty value.
    std::string v;
    for (const auto& [option, given] : values_)
        if (option == name)
            v = given;
    return v;
}

std::string CommandLine::value(const std::string& name, const std::string& otherSpelling) const
{
    std::string v = value(name);
    // When both spellings have values, name wins whatever their order.
    return v.empty() ? value(otherSpelling) : v;
}

// Returns the exit code to end with, or -1 when the command should go on.
int answerHelpOrMisuse(const CommandLine& args, const char* command, const char* usage,
                       std::size_t positional, const char* wantPositional)
{
    if (args.help()) {
        std::fputs(usage, stdout);
        return 0;
    }
    if (!args.ok() || args.positional().size() != positional) {
        std::fprintf(stderr, "zibel %s: %s\n\n%s", command,
                     args.ok() ? wantPositional : args.error().c_str(), usage);
        return 2;
    }
    return -1;
}
