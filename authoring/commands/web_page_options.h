// What 'zibel html' and 'zibel scorm' take alike: the source, the output and how clips and the
// package are stored.
#pragma once

#include <string>

class CommandLine;
class Diagnostics;

struct WebPageOptions {
    std::string source;
    std::string output;
    bool plain = false;
    bool keepUnplayable = false;
};

// Declares -o/--output, --plain and --keep-unplayable on args.
void addWebPageOptions(CommandLine& args, WebPageOptions& options);

// After args.parse: takes the one source, names the output (defaultOutput with extension) when
// none was given, and refuses --plain for a built quiz. Returns -1 to go on, else the status of
// the usage error it reported.
int takeWebPageArguments(CommandLine& args, WebPageOptions& options, const char* extension);

// Reports an error and returns true when the output would replace the source it is made from.
bool outputIsSource(const WebPageOptions& options, Diagnostics& d);
