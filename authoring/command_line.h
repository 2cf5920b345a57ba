// Small helpers shared by the commands' argument handling.
#pragma once

#include <string>
#include <vector>

// One command's arguments: options with a value (-o FILE), flags (--plain) and positional ones.
// Parse errors are sentences for the command's usage message.
class CommandLine {
public:
    CommandLine(int argc, char** argv, const std::vector<std::string>& valueOptions,
                const std::vector<std::string>& flags);
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    bool help() const { return help_; }
    bool flag(const std::string& name) const;
    // The value of an option, or "".
    std::string value(const std::string& name) const;
    // The value of an option spelt two ways (-o / --output), the first spelling winning, or "".
    std::string value(const std::string& name, const std::string& otherSpelling) const;
    const std::vector<std::string>& positional() const { return positional_; }

private:
    std::vector<std::pair<std::string, std::string>> values_;
    std::vector<std::string> flags_;
    std::vector<std::string> positional_;
    std::string error_;
    bool help_ = false;
};

// The first step of every command: prints the usage for --help (status 0), or the problem and the
// usage when the options are wrong or there are not exactly `positional` arguments (status 2).
// Returns -1 when the command should go on.
int answerHelpOrMisuse(const CommandLine& args, const char* command, const char* usage,
                       std::size_t positional, const char* wantPositional);
