#include "authoring/base/run_program.h"

#include <windows.h>

#include <cwchar>

#include "authoring/base/command_line_win.h"
#include "authoring/base/wide_path_win.h"

namespace {

// The tool's environment block without the variables named (whose names Windows compares
// without regard to case), for CREATE_UNICODE_ENVIRONMENT.
std::wstring environmentWithout(const std::vector<std::string>& names)
{
    std::wstring block;
    wchar_t* strings = GetEnvironmentStringsW();
    if (!strings)
        return block;
    for (const wchar_t* entry = strings; *entry; entry += wcslen(entry) + 1) {
        // Names such as "=C:" (a drive's current folder) start with their '='.
        const wchar_t* equals = wcschr(entry + 1, L'=');
        const std::wstring name(entry, equals ? static_cast<std::size_t>(equals - entry) : 0);
        bool hidden = false;
        for (const std::string& n : names)
            hidden = hidden || _wcsicmp(name.c_str(), widePath(n).c_str()) == 0;
        if (!hidden) {
            block += entry;
            block += L'\0';
        }
    }
    FreeEnvironmentStringsW(strings);
    block += L'\0';
    return block;
}

}  // namespace

RunResult runProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::string& logPath, int timeoutSeconds, const RunInput& input)
{
    RunResult result;
    std::wstring line;
    appendCommandLineArgument(line, widePath(program));
    for (const std::string& arg : args)
        appendCommandLineArgument(line, widePath(arg));
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    // Shared for writing too: a program that ended may hold its copy of the handle a moment
    // longer (Wine closes it after the process is signalled), and the next run writes anew.
    HANDLE log = CreateFileW(widePath(logPath).c_str(), GENERIC_WRITE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                             CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    // Its standard input: a pipe that holds all of the input (so that writing it never waits
    // for the program), whose writing end the program does not inherit; or nothing.
    HANDLE nothing = INVALID_HANDLE_VALUE;
    HANDLE feed = INVALID_HANDLE_VALUE;
    if (input.standardInput.empty()) {
        nothing = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                              OPEN_EXISTING, 0, nullptr);
    } else if (!CreatePipe(&nothing, &feed, &inherit,
                           static_cast<DWORD>(input.standardInput.size())) ||
               !SetHandleInformation(feed, HANDLE_FLAG_INHERIT, 0)) {
        if (feed != INVALID_HANDLE_VALUE && feed != nullptr)
            CloseHandle(feed);
        feed = INVALID_HANDLE_VALUE;
    }
    if (log == INVALID_HANDLE_VALUE || nothing == INVALID_HANDLE_VALUE || nothing == nullptr ||
        (!input.standardInput.empty() && feed == INVALID_HANDLE_VALUE)) {
        for (HANDLE h : {log, nothing, feed})
            if (h != INVALID_HANDLE_VALUE && h != nullptr)
                CloseHandle(h);
        return result;
    }
    std::wstring environment = environmentWithout(input.withoutVariables);
    STARTUPINFOW start = {};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = nothing;
    start.hStdOutput = log;
    start.hStdError = log;
    PROCESS_INFORMATION process = {};
    const BOOL started = CreateProcessW(
        nullptr, &line[0], nullptr, nullptr, TRUE, CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT,
        &environment[0], nullptr, &start, &process);
    const DWORD why = GetLastError();
    CloseHandle(log);
    CloseHandle(nothing);
    if (feed != INVALID_HANDLE_VALUE) {
        // A program that ends before reading it makes the write fail, which is its own business.
        DWORD written = 0;
        if (started)
            WriteFile(feed, input.standardInput.data(),
                      static_cast<DWORD>(input.standardInput.size()), &written, nullptr);
        CloseHandle(feed);
    }
    if (!started) {
        if (why == ERROR_FILE_NOT_FOUND || why == ERROR_PATH_NOT_FOUND)
            result.outcome = RunOutcome::kNotFound;
        return result;
    }
    CloseHandle(process.hThread);
    const DWORD waited =
        WaitForSingleObject(process.hProcess, static_cast<DWORD>(timeoutSeconds) * 1000);
    if (waited == WAIT_TIMEOUT) {
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, INFINITE);
        result.outcome = RunOutcome::kTimedOut;
    } else if (waited == WAIT_OBJECT_0) {
        DWORD code = 1;
        GetExitCodeProcess(process.hProcess, &code);
        result.outcome = RunOutcome::kExited;
        result.exitCode = static_cast<int>(code);
    }
    CloseHandle(process.hProcess);
    return result;
}
