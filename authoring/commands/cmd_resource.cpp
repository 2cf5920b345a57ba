// zibel set-resource / get-resource: write or read one resource of an executable.
#include <cstdio>
#include <string>
#include <vector>

#include "authoring/base/file_io.h"
#include "authoring/commands/command_line.h"
#include "authoring/commands/commands.h"
#include "authoring/exe/certificate_table.h"
#include "authoring/exe/pe_resources.h"

namespace {

const char kSetUsage[] =
    "usage: zibel set-resource EXE TYPE ID FILE [-o OUT] [--language N] [--drop-signature]\n"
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
    "  -o OUT        write the result to OUT instead of rewriting EXE\n"
    "  --drop-signature  take the Authenticode signature off a signed EXE, which a changed\n"
    "                resource would no longer match; without it a signed EXE is refused\n";

const char kGetUsage[] =
    "usage: zibel get-resource EXE TYPE ID [FILE] [--language N]\n"
    "\n"
    "Writes the bytes of resource TYPE ID of the executable EXE to FILE, or to standard output\n"
    "when no FILE is given.\n"
    "\n"
    "TYPE and ID are numbers (0-65535) or names. A number is always taken as a number, so\n"
    "10 is the raw-data type RT_RCDATA; names are upper-cased, as Windows looks them up.\n"
    "  --language N  take the resource in language N (default: the first one stored)\n";

// The options of the two commands.
struct Arguments {
    std::string output;
    std::string languageText;
    bool hasLanguage = false;
    unsigned short language = 0;
};

// Reads the options into `args`: -o only for set-resource, --language for both. Returns -1 when
// the command should go on, else the status to exit with.
int parseArguments(CommandLine& line, int argc, char** argv, bool allowOutput, Arguments& args)
{
    const char* languageNeeds = "a number from 0 to 65535";
    if (allowOutput)
        line.option("-o,--output", &args.output, "a file name");
    line.option("--language", &args.languageText, languageNeeds);
    if (const int status = line.parse(argc, argv); status >= 0)
        return status;
    if (line.given("--language")) {
        ResourceName number;
        std::string error;
        if (!parseResourceName(args.languageText, number, error) || !number.isNumber)
            return line.misuse(std::string("--language needs ") + languageNeeds);
        args.hasLanguage = true;
        args.language = number.number;
    }
    return -1;
}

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

bool loadResources(const char* command, const std::string& exePath, std::vector<unsigned char>& exe,
                   std::vector<ResourceEntry>& entries)
{
    std::string error;
    if (!readWholeFile(exePath, exe, error)) {
        std::fprintf(stderr, "zibel %s: %s\n", command, error.c_str());
        return false;
    }
    if (!readResources(exe.data(), exe.size(), entries, error)) {
        std::fprintf(stderr, "zibel %s: cannot read the resources of '%s': %s.\n", command,
                     exePath.c_str(), error.c_str());
        return false;
    }
    return true;
}

std::string describe(const ResourceName& type, const ResourceName& id, const Arguments& args)
{
    std::string text = "resource " + resourceNameText(type) + " " + resourceNameText(id);
    if (args.hasLanguage)
        text += " (language " + std::to_string(args.language) + ")";
    return text;
}

}  // namespace

int runSetResourceCommand(int argc, char** argv)
{
    const char* command = "set-resource";
    CommandLine line(command, kSetUsage);
    Arguments args;
    bool dropSigned = false;
    line.flag("--drop-signature", &dropSigned);
    if (const int status = parseArguments(line, argc, argv, true, args); status >= 0)
        return status;
    const std::vector<std::string>& positional = line.positional();
    if (positional.size() != 4)
        return line.misuse("give the executable, the resource type and ID, and the file to store");
    const std::string& exePath = positional[0];
    const std::string& dataPath = positional[3];
    ResourceName type, id;
    if (!parseTypeAndId(command, positional[1], positional[2], type, id))
        return 2;

    std::vector<unsigned char> exe, data;
    std::vector<ResourceEntry> entries;
    std::string error;
    if (!loadResources(command, exePath, exe, entries))
        return 1;
    // A signature covers every byte: a changed resource would leave it damaged.
    PeSignature signature;
    if (readSignature(exe.data(), exe.size(), signature, error) && signature.present) {
        if (!dropSigned) {
            std::fprintf(stderr,
                         "zibel %s: '%s' is signed, and changing a resource would break its "
                         "signature; give --drop-signature to take the signature off (sign it "
                         "again afterwards with zibel sign).\n",
                         command, exePath.c_str());
            return 1;
        }
        std::vector<unsigned char> bare;
        if (!dropSignature(exe, bare, error)) {
            std::fprintf(stderr, "zibel %s: cannot take the signature off '%s': %s.\n", command,
                         exePath.c_str(), error.c_str());
            return 1;
        }
        exe = std::move(bare);
    }
    if (!readWholeFile(dataPath, data, error)) {
        std::fprintf(stderr, "zibel %s: %s\n", command, error.c_str());
        return 1;
    }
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

int runGetResourceCommand(int argc, char** argv)
{
    const char* command = "get-resource";
    CommandLine line(command, kGetUsage);
    Arguments args;
    if (const int status = parseArguments(line, argc, argv, false, args); status >= 0)
        return status;
    const std::vector<std::string>& positional = line.positional();
    if (positional.size() != 3 && positional.size() != 4)
        return line.misuse(
            "give the executable, the resource type and ID, and at most one file to write");
    const std::string& exePath = positional[0];
    ResourceName type, id;
    if (!parseTypeAndId(command, positional[1], positional[2], type, id))
        return 2;

    std::vector<unsigned char> exe;
    std::vector<ResourceEntry> entries;
    if (!loadResources(command, exePath, exe, entries))
        return 1;
    const ResourceEntry* entry = args.hasLanguage ? findResource(entries, type, id, args.language)
                                                  : findResource(entries, type, id);
    if (!entry) {
        std::fprintf(stderr, "zibel %s: '%s' has no %s.\n", command, exePath.c_str(),
                     describe(type, id, args).c_str());
        return 1;
    }
    if (positional.size() == 4) {
        std::string error;
        if (!writeFileAtomically(positional[3], entry->data, error)) {
            std::fprintf(stderr, "zibel %s: %s\n", command, error.c_str());
            return 1;
        }
        return 0;
    }
    if (!writeStandardOutput(entry->data)) {
        std::fprintf(stderr, "zibel %s: writing to standard output failed.\n", command);
        return 1;
    }
    return 0;
}
