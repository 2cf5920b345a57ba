// Running a program: its arguments reach it as they are (no shell reads them), its output goes to
// the log, its input is what it is given, a variable held back is not in its environment, a
// missing program and one past its time limit are told apart from one that failed.
// Natively the POSIX half; in the windows build, under Wine, the Windows half.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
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
    static char secret[] = "ZIBEL_RUN_TEST_SECRET=s3cret";
    static char other[] = "ZIBEL_RUN_TEST_OTHER=kept";
    putenv(secret);
    putenv(other);
    RunInput password;
    password.standardInput = "pass word\n";
    RunInput hidden;
    hidden.withoutVariables = {"ZIBEL_RUN_TEST_SECRET"};
    const struct {
        const char* program;
        std::vector<std::string> args;
        RunOutcome outcome;
        int exitCode;
        std::string output;
        RunInput input = {};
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
        {ZIBEL_ECHO_ARGS, {"--read"}, RunOutcome::kExited, 0, "10", password},
        // A program that does not read its input still runs to its end.
        {ZIBEL_ECHO_ARGS, {"--exit", "4"}, RunOutcome::kExited, 4, "", password},
        {ZIBEL_ECHO_ARGS, {"--env", "ZIBEL_RUN_TEST_SECRET"}, RunOutcome::kExited, 0, "s3cret"},
        {ZIBEL_ECHO_ARGS, {"--env", "ZIBEL_RUN_TEST_SECRET"}, RunOutcome::kExited, 0, "unset", hidden},
        {ZIBEL_ECHO_ARGS, {"--env", "ZIBEL_RUN_TEST_OTHER"}, RunOutcome::kExited, 0, "kept", hidden},
        {"zibel-no-such-program", {}, RunOutcome::kNotFound, -1, ""},
        {ZIBEL_ECHO_ARGS, {"--sleep"}, RunOutcome::kTimedOut, -1, ""},
    };
    for (const auto& row : rows) {
        const auto start = std::chrono::steady_clock::now();
        const RunResult r = runProgram(row.program, row.args, log, 1, row.input);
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
