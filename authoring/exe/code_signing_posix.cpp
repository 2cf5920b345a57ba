// Running osslsigncode on POSIX systems, through sh.
#include "authoring/exe/code_signing_system.h"

#include <sys/wait.h>

#include <csignal>
#include <cstdio>

const char* signerName()
{
    return "osslsigncode";
}

std::string shellQuoted(const std::string& arg)
{
    std::string out = "'";
    for (char c : arg)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Debian 12's osslsigncode (2.5) reads "-" as a file of that name.
const char* passwordFromStandardInput()
{
    return "/dev/stdin";
}

bool runShellCommand(const std::string& command, const char* input, bool& started)
{
    // The command may end before it reads its input (osslsigncode given a wrong certificate path,
    // say): writing to it must then fail, not end the tool.
    struct sigaction ignore = {}, previous = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &previous);
    FILE* pipe = popen(command.c_str(), "w");
    started = pipe != nullptr;
    if (!pipe) {
        sigaction(SIGPIPE, &previous, nullptr);
        return false;
    }
    if (input)
        std::fputs(input, pipe);
    const int status = pclose(pipe);
    sigaction(SIGPIPE, &previous, nullptr);
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
