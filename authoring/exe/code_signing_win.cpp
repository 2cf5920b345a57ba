// Running osslsigncode on Windows, through cmd.exe.
#include "authoring/exe/code_signing_system.h"

#include <cstdio>

#include "authoring/base/wide_path_win.h"

const char* signerName()
{
    return "osslsigncode.exe";
}

std::string shellQuoted(const std::string& arg)
{
    return "\"" + arg + "\"";
}

const char* passwordFromStandardInput()
{
    return "-";
}

bool runShellCommand(const std::string& command, const char* input, bool& started)
{
    const std::string line = "\"" + command + "\"";  // cmd.exe /c takes the outer quotes off
    FILE* pipe = _wpopen(widePath(line).c_str(), L"wb");
    started = pipe != nullptr;
    if (!pipe)
        return false;
    if (input)
        std::fputs(input, pipe);
    return _pclose(pipe) == 0;
}
