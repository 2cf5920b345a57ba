/*
 * Handles the arguments that the web page commands share. The calls have an order:
 * addWebPageOptions before args is parsed, takeWebPageArguments after it, and outputIsSource once
 * both paths are set.
 */
#include "authoring/commands/web_page_options.h"

#include "authoring/base/diagnostics.h"
#include "authoring/commands/command_line.h"
#include "authoring/commands/quiz_paths.h"

#include <filesystem>
#include <system_error>

void addWebPageOptions(CommandLine& args, WebPageOptions& options)
{
    args.option("-o,--output", &options.output, "a file name");
    args.flag("--plain", &options.plain);
    args.flag("--keep-unplayable", &options.keepUnplayable);
}

int takeWebPageArguments(CommandLine& args, WebPageOptions& options, const char* extension)
{
    if (args.positional().size() != 1)
        return args.misuse("give exactly one quiz source or quiz executable");
    options.source = args.positional()[0];
    // Needs options.source, from which the default name is derived, so it comes after the source
    // is taken.
    if (options.output.empty())
        options.output = defaultOutput(options.source, extension);
    if (options.plain && !isQuizSource(options.source))
        return args.misuse("--plain is for a quiz source; an executable's quiz is kept as stored");
    return -1;
}

bool outputIsSource(const WebPageOptions& options, Diagnostics& d)
{
    // equivalent compares the files and not the spelling of their paths, so "./quiz.toml" is
    // recognised as "quiz.toml". An output that does not exist yet is not the source, and a failed
    // comparison counts as different too.
    std::error_code ec;
    if (!std::filesystem::equivalent(std::filesystem::u8path(options.output),
                                     std::filesystem::u8path(options.source), ec) ||
        ec)
        return false;
    d.error(options.source, 0, "the output " + options.output + " is the source; choose another -o");
    return true;
}
