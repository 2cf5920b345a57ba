// Running another program from the tool: an argument list handed to the system as it is, never
// through a shell (so no file name or quiz text can change what runs), its output and errors into
// a file, and a time limit after which it is ended. Its standard input holds what the caller gives
// (a password, say) or nothing.
#pragma once

#include <string>
#include <vector>

enum class RunOutcome {
    kExited,    // it ran to its end; exitCode says how
    kNotFound,  // no such program (not installed, or not on the PATH)
    kTimedOut,  // still running at the time limit: ended, and its output is not to be used
    kFailed,    // it could not be started, or not waited for
};

struct RunResult {
    RunOutcome outcome = RunOutcome::kFailed;
    int exitCode = -1;
};

// What the program is given besides its arguments.
struct RunInput {
    // Its standard input, through a pipe that ends after these bytes: a secret handed over this
    // way is on no command line and in no file. Kept small (a password): a program that never
    // reads it may be given less.
    std::string standardInput;
    // Variables of the tool's environment that the program does not inherit (one that holds a
    // secret the tool has already read).
    std::vector<std::string> withoutVariables;
};

// Runs program (a name looked up on the PATH, or a path) with args, its standard output and
// error written to logPath, for at most timeoutSeconds.
RunResult runProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::string& logPath, int timeoutSeconds, const RunInput& input = {});
