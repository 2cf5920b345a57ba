// zibel set-resource / get-resource: write or read one resource of an executable.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "authoring/commands.h"
#include "authoring/file_io.h"
#include "authoring/pe_resources.h"

namespace {

// Goes to standard output with exit code 0 for --help, and to standard error with exit code 2 when
// the number of positional arguments is wrong.
const char kSetUsage[] =
    "usage: zibel set-resource EXE TYPE ID FILE [-o OUT] [--language N]\n"
    "\n"
    "Stores the bytes of FILE as resource TYPE ID of the executable EXE, replacing any resource\n"
    "of that type and ID. EXE is rewritten in place, or left alone and the result written to OUT.\n"
    "The output appears whole or not at all.\n"
    "\n"
    "TYPE and ID are numbers (0-65535) or names. A number is always taken as a number, so\n"
    "10 is the raw-data type RT_RCDATA; names are upper-cased, as Windows looks them up.\n"
    "  --language N  store the resource in language N only, leaving its other languages;\n"
    "                without it the resource keeps the language it had (neutral, 0, if new)\n"
    "                and any other languages of it are removed\n"
    "  -o OUT        write the result to OUT instead of rewriting EXE\n";

const char kGetUsage[] =
    "usage: zibel get-resource EXE TYPE ID [FILE] [--language N]\n"
    "\n"
    "Writes the bytes of resource TYPE ID of the executable EXE to FILE, or to standard output\n"
    "when no FILE is given.\n"
    "\n"
    "TYPE and ID are numbers (0-65535) or names. A number is always taken as a number, so\n"
    "10 is the raw-data type RT_RCDATA; names are upper-cased, as Windows looks them up.\n"
    "  --language N  take the resource in language N (default: the first one stored)\n";

// hasLanguage is separate from language because 0 is itself a language (neutral), so the number
// alone cannot tell whether --language was given.
struct Arguments {
    std::vector<std::string> positional;
    // Empty means that EXE itself is rewritten. get-resource leaves it empty, since it does not
    // allow -o.
    std::string output;
    bool hasLanguage = false;
    unsigned short language = 0;
    bool help = false;
};

// Splits argv into positional arguments and the options the two commands know. False with a
// message on stderr for an unknown option or a missing or bad value.
bool parseArguments(const char* command, int argc, char** argv, bool allowOutput, Arguments& args)
{
    // Starts at 0, so argv must begin after the command's name.
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad option later on the line still makes the
            // command fail instead of showing the help.
            args.help = true;
        } else if (allowOutput && (a == "-o" || a == "--output")) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "zibel %s: %s needs a file name\n", command, a.c_str());
                return false;
            }
            // The next argument is taken whatever it looks like: "-o -x" names a file called -x.
            args.output = argv[++i];
        } else if (a == "--language") {
            // The parser for TYPE and ID serves here too. It also accepts names, hence the
            // isNumber test, which turns down a language given as a word.
            ResourceName number;
            std::string error;
            if (i + 1 >= argc || !parseResourceName(argv[i + 1], number, error) ||
                !number.isNumber) {
                std::fprintf(stderr, "zibel %s: --language needs a number from 0 to 65535\n",
                             command);
                return false;
            }
            ++i;
            args.hasLanguage = true;
            args.language = number.number;
        } else if (a.size() > 1 && a[0] == '-') {
            // A lone "-" does not get here but counts as positional. There is no "--" to end the
            // options, so a file whose name starts with '-' has to be given as ./-name.
            std::fprintf(stderr, "zibel %s: unknown option '%s' (see --help)\n", command,
                         a.c_str());
            return false;
        } else {
            args.positional.push_back(a);
        }
    }
    return true;
}

// Reports the failure itself, so the callers only return 2. When the type is bad the ID is not
// parsed, and the message is about the type alone.
bool parseTypeAndId(const char* command, const std::string& typeText, const std::string& idText,
                    ResourceName& type, ResourceName& id)
{
    std::string error;
    if (!parseResourceName(typeText, type, error) || !parseResourceName(idText, id, error)) {
        std::fprintf(stderr, "zibel %s: %s\n", command, error.c_str());
        return false;
    }
    return true;
}

// Fills both exe and entries, because set-resource needs the original bytes as well as the list to
// build its result. It prints its own message, and the callers return 1.
bool loadResources(const char* command, const std::string& exePath, std::vector<unsigned char>& exe,
                   std::vector<ResourceEntry>& entries)
{
    std::string error;
    if (!readWholeFile(exePath, exe, error)) {
        std::fprintf(stderr, "zibel %s: %s\n", command, error.c_str());
        return false;
    }
    if (!readResources(exe.data(), exe.size(), entries, error)) {
        // This reason is only part of a sentence, so the path and the full stop are added here;
        // the message from readWholeFile is printed as it comes.
        std::fprintf(stderr, "zibel %s: cannot read the resources of '%s': %s.\n", command,
                     exePath.c_str(), error.c_str());
        return false;
    }
    return true;
}

// Names the resource in error messages. With --language 1033 the text ends in " (language 1033)";
// without the option no language is mentioned.
std::string describe(const ResourceName& type, const ResourceName& id, const Arguments& args)
{
    std::string text = "resource " + resourceNameText(type) + " " + resourceNameText(id);
    if (args.hasLanguage)
        text += " (language " + std::to_string(args.language) + ")";
    return text;
}

}  // namespace

// Returns 2 for a wrong command line, 1 when a file or the resources cannot be read or written,
// and 0 on success. The new executable is built in memory and written as the last step, so an
// earlier failure leaves the files as they were.
int runSetResourceCommand(int argc, char** argv)
{
    const char* command = "set-resource";
    Arguments args;
    if (!parseArguments(command, argc, argv, true, args))
        return 2;
    // Tested before the count, so that --help works without the four arguments.
    if (args.help) {
        std::fputs(kSetUsage, stdout);
        return 0;
    }
    if (args.positional.size() != 4) {
        std::fputs(kSetUsage, stderr);
        return 2;
    }
    const std::string& exePath = args.positional[0];
    const std::string& dataPath = args.positional[3];
    ResourceName type, id;
    if (!parseTypeAndId(command, args.positional[1], args.positional[2], type, id))
        return 2;

    std::vector<unsigned char> exe, data;
    std::vector<ResourceEntry> entries;
    std::string error;
    if (!loadResources(command, exePath, exe, entries))
        return 1;
    if (!readWholeFile(dataPath, data, error)) {
        std::fprintf(stderr, "zibel %s: %s\n", command, error.c_str());
        return 1;
    }
    // data is given away in either branch and must not be used afterwards.
    if (args.hasLanguage)
        putResource(entries, type, id, args.language, std::move(data));
    else
        putResource(entries, type, id, std::move(data));

    std::vector<unsigned char> out;
    if (!writeResources(exe, entries, out, error)) {
        std::fprintf(stderr, "zibel %s: cannot write %s into '%s': %s.\n", command,
                     describe(type, id, args).c_str(), exePath.c_str(), error.c_str());
        return 1;
    }
    const std::string outPath = args.output.empty() ? exePath : args.output;
    if (!writeFileAtomically(outPath, out, error)) {
        std::fprintf(stderr, "zibel %s: %s\n", command, error.c_str());
        return 1;
    }
    return 0;
}

// Uses the same exit codes as set-resource. The destination is an optional fourth positional
// argument here, not an option.
int runGetResourceCommand(int argc, char** argv)
{
    const char* command = "get-resource";
    Arguments args;
    if (!parseArguments(command, argc, argv, false, args))
        return 2;
    if (args.help) {
        std::fputs(kGetUsage, stdout);
        return 0;
    }
    if (args.positional.size() != 3 && args.positional.size() != 4) {
        std::fputs(kGetUsage, stderr);
        return 2;
    }
    const std::string& exePath = args.positional[0];
    ResourceName type, id;
    if (!parseTypeAndId(command, args.positional[1], args.positional[2], type, id))
        return 2;

    std::vector<unsigned char> exe;
    std::vector<ResourceEntry> entries;
    if (!loadResources(command, exePath, exe, entries))
        return 1;
    // Without --language the lookup must not be given args.language: its 0 would ask for the
    // neutral language.
    const ResourceEntry* entry = args.hasLanguage ? findResource(entries, type, id, args.language)
                                                  : findResource(entries, type, id);
    if (!entry) {
        std::fprintf(stderr, "zibel %s: '%s' has no %s.\n", command, exePath.c_str(),
                     describe(type, id, args).c_str());
        return 1;
    }
    if (args.positional.size() == 4) {
        std::string error;
        if (!writeFileAtomically(args.positional[3], entry->data, error)) {
            std::fprintf(stderr, "zibel %s: %s\n", command, error.c_str());
            return 1;
        }
        return 0;
    }
#ifdef _WIN32
    // In text mode each 0A byte would go out as 0D 0A and damage the data.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    // An empty resource is a success that writes nothing; the test also keeps a possibly null
    // data() away from fwrite.
    if (!entry->data.empty() &&
        std::fwrite(entry->data.data(), 1, entry->data.size(), stdout) != entry->data.size()) {
        std::fprintf(stderr, "zibel %s: writing to standard output failed.\n", command);
        return 1;
    }
    // fwrite may only have filled the buffer, so a full disk can first show here; without this
    // check the command would report success for lost output.
    if (std::fflush(stdout) != 0) {
        std::fprintf(stderr, "zibel %s: writing to standard output failed.\n", command);
        return 1;
    }
    return 0;
}
