// Running a program: its arguments reach it as they are (no shell reads them), its output goes to
// the log, a missing program and one past its time limit are told apart from one that failed.
// Natively the POSIX half; in the windows build, under Wine, the Windows half.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "authoring/base/file_io.h"
#include "authoring/base/run_program.h"
#include "authoring/base/temporary_folder.h"

namespace {

std::string logText(const std::string& path)
{
    std::vector<unsigned char> bytes;
    std::string error;
    readWholeFile(path, bytes, error);
    // Windows' C runtime writes its text lines with CR LF.
    std::string text;
    for (const unsigned char b : bytes)
        if (b != '\r')
            text += static_cast<char>(b);
    return text;
}

}  // namespace

TEST(RunProgram, ArgumentsAsTheyAreOutcomesAndTimeLimit)
{
    TemporaryFolder folder;
    std::string error;
    ASSERT_TRUE(folder.make("zibel-run-test-", error)) << error;
    const std::string log = (folder.path / "log").string();
    const struct {
        const char* program;
        std::vector<std::string> args;
        RunOutcome outcome;
        int exitCode;
        std::string output;
    } rows[] = {
        // A shell would split, expand and run these; the program gets each one whole, quotes and
        // backslashes (which Windows' command lines escape) included.
        {ZIBEL_ECHO_ARGS,
         {"a b", "$(touch pwned)", "'; exit 7'", "*", "q\"uote", "back\\slash\\", "tail\\\\\"x", ""},
         RunOutcome::kExited, 0, "a b|$(touch pwned)|'; exit 7'|*|q\"uote|back\\slash\\|tail\\\\\"x||"},
        {ZIBEL_ECHO_ARGS, {"--exit", "3"}, RunOutcome::kExited, 3, ""},
        {ZIBEL_ECHO_ARGS, {"--stderr"}, RunOutcome::kExited, 0, "out\nerr\n"},
        // Nothing on its standard input: a reader ends at once.
        {ZIBEL_ECHO_ARGS, {"--read"}, RunOutcome::kExited, 0, "0"},
        {"zibel-no-such-program", {}, RunOutcome::kNotFound, -1, ""},
        {ZIBEL_ECHO_ARGS, {"--sleep"}, RunOutcome::kTimedOut, -1, ""},
    };
    for (const auto& row : rows) {
        const auto start = std::chrono::steady_clock::now();
        const RunResult r = runProgram(row.program, row.args, log, 1);
        const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(r.outcome, row.outcome) << row.program;
        EXPECT_EQ(r.exitCode, row.exitCode) << row.program;
        EXPECT_LT(seconds, 10) << row.program << ": the time limit is 1 s";
        if (row.outcome == RunOutcome::kExited) {
            EXPECT_EQ(logText(log), row.output) << row.program;
        }
    }
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}
