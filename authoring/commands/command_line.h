// The argument handling every command of the tool shares.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace CLI {
class App;
}

// One command's arguments: options with a value (-o FILE), flags (--plain) and positional ones.
// -h and --help ask for the usage; "--" makes every later argument positional, even one that
// begins with '-'. The command declares its options, then calls parse(), then checks the
// positional arguments, calling misuse() with the reason when they are wrong. The parsing itself
// is CLI11's.
class CommandLine {
public:
    // `command` names the command in messages ("build" gives "zibel build: ..."; "" gives
    // "zibel: ..."); `usage` is printed for --help and after every usage error.
    CommandLine(std::string command, const char* usage);
    ~CommandLine();

    // An option with one value, spelt one or more ways ("-o,--output"). `needs` says what the
    // value is, for the message when it is missing: "a file name" gives "-o needs a file name".
    // Given twice, the last value counts.
    void option(const char* names, std::string* value, const char* needs);
    void flag(const char* names, bool* value);

    // Prints the usage on stdout for --help (status 0), or the reason and the usage on stderr
    // when an option is unknown or lacks its value (status 2). Returns -1 when the command should
    // go on.
    int parse(int argc, char** argv);
    int parse(const std::vector<std::string>& args);

    const std::vector<std::string>& positional() const { return positional_; }
    // Whether an option was given, by any of its spellings; for an option whose value may be "".
    bool given(const char* name) const;

    // Prints "zibel COMMAND: REASON" and the usage on stderr; returns the usage error status, 2.
    int misuse(const std::string& reason) const;

private:
    struct ValueOption {
        std::vector<std::string> names;
        std::string needs;
    };
    // CLI11's parse errors in the words of the other messages.
    std::string missingValueReason(const std::vector<std::string>& args,
                                   const std::string& error) const;
    std::string flagValueReason(const std::vector<std::string>& args,
                                const std::string& error) const;

    std::string command_;
    const char* usage_;
    std::unique_ptr<CLI::App> app_;
    std::vector<ValueOption> valueOptions_;
    std::vector<std::string> flagNames_;
    std::vector<std::string> positional_;
    bool help_ = false;
};
