#include <windows.h>

#include <cstdio>

#include "authoring/base/command_line_win.h"
#include "tests/support/player_process_win.h"
#include "tests/support/program_run.h"

namespace {

// As CreateProcessA reads a narrow argument: in the system's code page.
std::wstring wideArgument(const std::string& text)
{
    const int n = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    std::wstring out(n > 0 ? static_cast<std::size_t>(n) : 1, L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, &out[0], n);
    out.resize(out.size() - 1);
    return out;
}

// Shared every way: under Wine something of the previous run may still hold its files for a moment
// after the program has ended, which would make the next run's files fail to open.
HANDLE inheritableFile(const char* path, bool write)
{
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    return CreateFileA(path, write ? GENERIC_WRITE : GENERIC_READ,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                       write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

int runWithStreams(const std::string& program, const std::vector<std::string>& args,
                   const char* input, const char* output, const char* error)
{
    const std::string path = windowsPath(program);
    std::wstring commandLine;
    appendCommandLineArgument(commandLine, wideArgument(path));
    for (const std::string& a : args)
        appendCommandLineArgument(commandLine, wideArgument(a));

    HANDLE in = inheritableFile(input, false);
    HANDLE out = inheritableFile(output, true);
    HANDLE err = inheritableFile(error, true);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process = {};
    const bool streams =
        in != INVALID_HANDLE_VALUE && out != INVALID_HANDLE_VALUE && err != INVALID_HANDLE_VALUE;
    // Under Wine a program written a moment ago now and then fails to start once (seen one run in
    // many on a busy machine); a second try shows whether it really cannot start.
    bool started = false;
    for (int attempt = 0; streams && !started && attempt < 3; ++attempt) {
        if (attempt > 0)
            Sleep(200);
        started = CreateProcessW(wideArgument(path).c_str(), &commandLine[0], nullptr, nullptr, TRUE,
                                 CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process);
    }
    const DWORD why = started ? 0 : GetLastError();
    for (HANDLE h : {in, out, err})
        if (h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
    if (!started) {
        std::fprintf(stderr, "%s could not be started (%s, error %lu)\n", path.c_str(),
                     streams ? "CreateProcess" : "its standard streams", why);
        return -1;
    }
    int result = -1;
    DWORD status = 0;
    if (WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0 &&
        GetExitCodeProcess(process.hProcess, &status))
        result = static_cast<int>(status);
    else
        TerminateProcess(process.hProcess, 99);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return result;
}
