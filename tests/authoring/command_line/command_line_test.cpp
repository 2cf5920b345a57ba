// The tool's command line through the real executable: every command's --help, "--" and usage
// errors, each with its reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace {

// One call of the tool with what it must answer. The status has to match exactly, while each
// stream is compared only up to the length of the expected text, so a row can stop where the rest
// of the message does not matter, as "zibel set-resource: Cannot " does.
struct Row {
    std::vector<std::string> args;
    // In this table 0 means the command did its work, 1 that the arguments were accepted but the
    // work failed, and 2 that the command line was refused. The check command differs: it also
    // gives 2 for a quiz source it cannot read.
    int status;
    std::string out;  // what standard output begins with; "" when it must stay empty
    std::string err;  // the same for standard error
};

// The first lines of a usage error: the reason, a blank line, the usage.
std::string misuse(const std::string& command, const std::string& reason)
{
    // An empty command stands for the tool itself, so no command name appears: misuse("", "give a
    // command") starts with "zibel: give a command".
    const std::string name = command.empty() ? "zibel" : "zibel " + command;
    // The space at the end pins the whole name. misuse("new", "give exactly one folder") gives
    // "zibel new: give exactly one folder", an empty line and "usage: zibel new ", and a row
    // compares no further, so the rest of the usage text may change freely.
    return name + ": " + reason + "\n\nusage: " + name + " ";
}

// The help loop in the test pairs each name with --help and -h, so these ten names add twenty
// rows. A new command has its help tested there only once it is listed here.
const char* const kCommands[] = {"new",          "build",        "extract", "info",  "sign",
                                 "set-resource", "get-resource", "check",   "judge", "html"};

}  // namespace

// Fills one table of calls, appends the help rows and runs them all through one loop. Nothing here
// creates the files the rows name, so the working folder must not hold a q.toml, a q.exe and the
// like. The usage rows also show that arguments are judged before files: "build q.toml --player"
// must complain of the option, not of the absent q.toml.
TEST(CommandLine, HelpDoubleDashAndUsageErrors)
{
    // A vector rather than an array, because the help rows are pushed on at the end. The judge
    // rows show best what "--" changes: "judge -- -x -x" compares two equal answers and prints
    // BRAVO, while "judge -x -x" is refused for an unknown option.
    std::vector<Row> rows = {
        // The tool itself.
        {{"--version"}, 0, "zibel " ZIBEL_VERSION "\n", ""},
        {{"--help"}, 0, "usage: zibel COMMAND", ""},
        {{"help"}, 0, "usage: zibel COMMAND", ""},
        {{}, 2, "", misuse("", "give a command")},
        {{"frob"}, 2, "", misuse("", "unknown command 'frob'")},
        {{"--frob"}, 2, "", misuse("", "unknown option --frob")},
        {{"--version", "build"}, 2, "", misuse("", "--version takes no arguments")},
        {{"--", "build"}, 2, "", misuse("", "the command comes first: zibel build ...")},

        // After "--" every argument is positional: a file name, or an answer for judge.
        {{"build", "--", "-q.toml"}, 1, "", "-q.toml: error: cannot read the quiz source"},
        {{"extract", "--", "-q.exe"}, 1, "", "-q.exe: error: "},
        {{"info", "--", "--help"}, 1, "", "--help: error: "},
        {{"check", "--", "-q.toml"}, 2, "", "-q.toml: error: cannot read the quiz source"},
        {{"set-resource", "--", "-q.exe", "10", "1", "-d"}, 1, "", "zibel set-resource: Cannot "},
        {{"get-resource", "--", "-q.exe", "10", "1"}, 1, "", "zibel get-resource: Cannot "},
        {{"new", "--", "-a", "-b"}, 2, "", misuse("new", "give exactly one folder")},
        {{"sign", "--cert", "c.pfx", "--", "-q.exe"}, 1, "", "zibel sign: Cannot open '-q.exe'"},
        {{"judge", "--", "-x", "-x"}, 0, "BRAVO\n", ""},
        {{"judge", "--", "--help", "-h"}, 0, "FAUX\n", ""},
        {{"judge", "--", "--batch", "x"}, 0, "FAUX\n", ""},
        {{"html", "--", "-q.toml"}, 1, "", "-q.toml: error: cannot read the quiz source"},
        {{"html", "--", "-q.exe"}, 1, "", "-q.exe: error: "},
        // A path that begins with '/' is no option, on Windows either.
        {{"info", "/q.exe"}, 1, "", "/q.exe: error: "},

        // Usage errors.
        {{"new"}, 2, "", misuse("new", "give exactly one folder")},
        {{"new", "d", "--kind"},
         2,
         "",
         misuse("new", "--kind needs text, picture, audio or video")},
        {{"new", "d", "--kind", "film"},
         2,
         "",
         misuse("new", "--kind needs text, picture, audio or video")},
        {{"build"}, 2, "", misuse("build", "give exactly one quiz source")},
        {{"build", "a.toml", "b.toml"}, 2, "", misuse("build", "give exactly one quiz source")},
        {{"build", "q.toml", "-o"}, 2, "", misuse("build", "-o needs a file name")},
        {{"build", "q.toml", "--output="}, 2, "", misuse("build", "--output needs a file name")},
        {{"build", "q.toml", "--player"}, 2, "", misuse("build", "--player needs a file name")},
        {{"build", "--frob", "q.toml"}, 2, "", misuse("build", "unknown option --frob")},
        {{"build", "q.toml", "--plain=x"}, 2, "", misuse("build", "--plain takes no value")},
        {{"build", "-q.toml"}, 2, "", misuse("build", "unknown option -q.toml")},
        {{"build", "q.toml", "--password-file", "p.txt"},
         2,
         "",
         misuse("build", "--password-file goes with --sign")},
        {{"build", "q.toml", "--sign"},
         2,
         "",
         misuse("build", "--sign needs a certificate file (.pfx)")},
        {{"sign"}, 2, "", misuse("sign", "give exactly one quiz executable")},
        {{"sign", "q.exe"}, 2, "", misuse("sign", "give the certificate with --cert CERT.pfx")},
        {{"sign", "q.exe", "--cert"},
         2,
         "",
         misuse("sign", "--cert needs a certificate file (.pfx)")},
        // The password is never taken on the command line.
        {{"sign", "q.exe", "--cert", "c.pfx", "--password", "x"},
         2,
         "",
         misuse("sign", "unknown option --password")},
        {{"extract"}, 2, "", misuse("extract", "give exactly one quiz executable")},
        {{"extract", "q.exe", "-o"}, 2, "", misuse("extract", "-o needs a folder name")},
        {{"extract", "q.exe", "--frob"}, 2, "", misuse("extract", "unknown option --frob")},
        {{"info", "a.exe", "b.exe"}, 2, "", misuse("info", "give exactly one quiz executable")},
        {{"info", "-o", "q.exe"}, 2, "", misuse("info", "unknown option -o")},
        {{"check"}, 2, "", misuse("check", "give exactly one quiz")},
        {{"check", "q.toml", "--slips"}, 2, "", misuse("check", "unknown option --slips")},
        {{"set-resource", "q.exe", "10", "1"},
         2,
         "",
         misuse("set-resource", "give the executable, the resource type and ID, and the file to "
                                "store")},
        {{"set-resource", "q.exe", "10", "1", "d.bin", "--language"},
         2,
         "",
         misuse("set-resource", "--language needs a number from 0 to 65535")},
        {{"set-resource", "q.exe", "10", "1", "d.bin", "--language", "fr"},
         2,
         "",
         misuse("set-resource", "--language needs a number from 0 to 65535")},
        {{"get-resource", "q.exe", "10"},
         2,
         "",
         misuse("get-resource", "give the executable, the resource type and ID, and at most one "
                                "file to write")},
        {{"get-resource", "q.exe", "10", "1", "-o", "out.bin"},
         2,
         "",
         misuse("get-resource", "unknown option -o")},
        {{"judge", "CHAT"},
         2,
         "",
         misuse("judge", "give the accepted answer and the typed text, or --batch")},
        {{"judge", "-x", "-x"}, 2, "", misuse("judge", "unknown option -x")},
        {{"html"}, 2, "", misuse("html", "give exactly one quiz source or quiz executable")},
        {{"html", "q.toml", "-o"}, 2, "", misuse("html", "-o needs a file name")},
        {{"html", "q.toml", "--frob"}, 2, "", misuse("html", "unknown option --frob")},
        // A file is a built quiz by its bytes, not its name: a missing q.exe is no built quiz
        // (quiz_input_tests refuse --plain for a real one).
        {{"html", "q.exe", "--plain"}, 1, "", "q.exe: error: cannot read the quiz source"},
        {{"judge", "--batch", "CHAT"},
         2,
         "",
         misuse("judge", "--batch takes no answers: it reads them from standard input")},
    };
    // Every command answers --help and -h on standard output, before anything else is checked.
    for (const char* command : kCommands)
        for (const char* help : {"--help", "-h"})
            rows.push_back(
                {{command, "--frob", help}, 0, "usage: zibel " + std::string(command) + " ", ""});

    for (const Row& row : rows) {
        std::string call = "zibel";
        for (const std::string& a : row.args)
            call += " " + a;
        // Puts the call, such as "zibel build q.toml -o", into the failure messages below; without
        // it they would not tell which row of the table failed.
        SCOPED_TRACE(call);
        const ProgramRun run = runProgram(ZIBEL_EXE, row.args);
        // EXPECT rather than ASSERT, so that one wrong row does not keep the later ones from
        // running.
        EXPECT_EQ(run.status, row.status) << run.err;
        // An empty expectation needs a branch of its own: substr(0, 0) is "" for any output, so
        // the prefix comparison would pass whatever the tool had printed.
        if (row.out.empty())
            EXPECT_EQ(run.out, "");
        else
            EXPECT_EQ(run.out.substr(0, row.out.size()), row.out) << run.out;
        // The same split for standard error. When the output is shorter than the expected prefix,
        // substr returns what there is, so the comparison fails and shows the full text instead of
        // throwing.
        if (row.err.empty())
            EXPECT_EQ(run.err, "");
        else
            EXPECT_EQ(run.err.substr(0, row.err.size()), row.err) << run.err;
    }
}
