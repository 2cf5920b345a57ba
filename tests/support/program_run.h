// Runs a program to its end and collects what it wrote, for tests that go through a real
// executable (the `zibel` tool natively, zibel.exe under Wine):
//
//     const ProgramRun run = runProgram(ZIBEL_EXE, {"info", "--help"});
//     EXPECT_EQ(run.status, 0);
//     EXPECT_EQ(run.err, "");
//
// Standard input comes from `input`; standard output and error are kept apart. The three go
// through files in the current folder. On Windows the program's CR LF line ends read as LF, and a
// Linux path to the program is taken in the form Wine understands.
#pragma once

#include <string>
#include <vector>

struct ProgramRun {
    int status = -1;  // the exit status; -1 when the program could not be run or did not exit
    std::string out;
    std::string err;
};

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& input = "");

// The system's half: runs the program with its standard streams on the three files and returns
// its exit status, or -1.
int runWithStreams(const std::string& program, const std::vector<std::string>& args,
                   const char* input, const char* output, const char* error);
