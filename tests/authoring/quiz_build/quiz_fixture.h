// Fixtures for the quiz command tests: a player stand-in, and running one command of the tool
// with its output captured.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "authoring/exe/pe_resources.h"
#include "authoring/exe/quiz_executable.h"
#include "tests/authoring/pe_resources/tiny_image.h"

namespace quiz_fixture {

// A player stand-in wherever only the resources matter: the smallest PE image, with nothing but
// the player's marker among its resources.
inline std::vector<unsigned char> minimalPlayer()
{
    std::vector<unsigned char> player;
    std::string why;
    EXPECT_TRUE(writeResources(tiny::image({}), {playerMarkerResource()}, player, why)) << why;
    return player;
}

struct CommandRun {
    int status;
    std::string out;
    std::string err;
};

// Runs one command as `zibel NAME args...` would, capturing what it prints.
inline CommandRun runCommand(int (*command)(int, char**), std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = command(static_cast<int>(args.size()), argv.data());
    CommandRun run{status, testing::internal::GetCapturedStdout(),
                   testing::internal::GetCapturedStderr()};
    return run;
}

}  // namespace quiz_fixture
