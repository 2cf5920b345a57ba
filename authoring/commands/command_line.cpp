#include "authoring/commands/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>

namespace {

// "-o,--output" as {"-o", "--output"}.
std::vector<std::string> spellings(const char* names)
{
    std::vector<std::string> list;
    std::string rest = names;
    for (std::size_t comma; (comma = rest.find(',')) != std::string::npos; rest.erase(0, comma + 1))
        list.push_back(rest.substr(0, comma));
    list.push_back(rest);
    return list;
}

bool contains(const std::vector<std::string>& list, const std::string& name)
{
    return std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace

CommandLine::CommandLine(std::string command, const char* usage)
    : command_(std::move(command)), usage_(usage), app_(std::make_unique<CLI::App>())
{
    // The commands print their own usage texts, and unknown options are found in what is left
    // over, so that every message is worded the same way.
    app_->set_help_flag();
    app_->allow_extras();
    // CLI11 would take "/x" for an option on Windows, but it is a file name there as anywhere.
    app_->allow_windows_style_options(false);
    app_->add_flag("-h,--help", help_);
    app_->add_option("arguments", positional_);
}

CommandLine::~CommandLine() = default;

void CommandLine::option(const char* names, std::string* value, const char* needs)
{
    app_->add_option(names, *value)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    valueOptions_.push_back({spellings(names), needs});
}

void CommandLine::flag(const char* names, bool* value)
{
    app_->add_flag(names, *value);
    for (const std::string& name : spellings(names))
        flagNames_.push_back(name);
}

int CommandLine::parse(int argc, char** argv)
{
    return parse(std::vector<std::string>(argv, argv + argc));
}

int CommandLine::parse(const std::vector<std::string>& args)
{
    std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes them backwards
    std::string reason;
    try {
        app_->parse(reversed);
    } catch (const CLI::ArgumentMismatch& e) {
        reason = missingValueReason(args, e.what());
    } catch (const CLI::ConversionError& e) {
        reason = flagValueReason(args, e.what());
    } catch (const CLI::ParseError& e) {
        reason = e.what();
    }
    // A failed parse leaves the flag unset but counts it.
    if (app_->get_option("--help")->count() > 0) {
        std::fputs(usage_, stdout);
        return 0;
    }
    if (reason.empty())
        for (const std::string& extra : app_->remaining())
            if (extra != "--") {
                reason = "unknown option " + extra;
                break;
            }
    return reason.empty() ? -1 : misuse(reason);
}

// CLI11 stops with this error when the arguments run out before an option's value, so the option
// is the last argument.
std::string CommandLine::missingValueReason(const std::vector<std::string>& args,
                                            const std::string& error) const
{
    if (args.empty())
        return error;
    const std::string last = args.back().substr(0, args.back().find('='));
    for (const ValueOption& o : valueOptions_)
        if (contains(o.names, last))
            return last + " needs " + o.needs;
    return error;
}

// The only values that are not text are the flags', which CLI11 lets take "=true" or "=false".
std::string CommandLine::flagValueReason(const std::vector<std::string>& args,
                                         const std::string& error) const
{
    for (const std::string& a : args) {
        if (a == "--")
            break;
        const std::string name = a.substr(0, a.find('='));
        if (name.size() < a.size() && contains(flagNames_, name))
            return name + " takes no value";
    }
    return error;
}

bool CommandLine::given(const char* name) const
{
    return app_->get_option(name)->count() > 0;
}

int CommandLine::misuse(const std::string& reason) const
{
    const std::string name = command_.empty() ? "zibel" : "zibel " + command_;
    std::fprintf(stderr, "%s: %s\n\n%s", name.c_str(), reason.c_str(), usage_);
    return 2;
}
