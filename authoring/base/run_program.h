// Running another program from the tool: an argument list handed to the system as it is, never
// through a shell (so no file name or quiz text can change what runs), with nothing on its
// standard input, its output and errors into a file, and a time limit after which it is ended.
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

// Runs program (a name looked up on the PATH, or a path) with args, its standard output and
// error written to logPath, for at most timeoutSeconds.
RunResult runProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::string& logPath, int timeoutSeconds);
