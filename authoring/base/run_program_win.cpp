#include "authoring/base/run_program.h"

#include <windows.h>

#include "authoring/base/wide_path_win.h"

namespace {

// One argument as the C runtime's command-line parser reads it back: quoted, with the
// backslashes before a quote doubled and the quote itself escaped.
void appendArgument(std::wstring& line, const std::wstring& arg)
{
    line += L'"';
    std::size_t backslashes = 0;
    for (const wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        line.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    line.append(2 * backslashes, L'\\');
    line += L'"';
}

}  // namespace

RunResult runProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::string& logPath, int timeoutSeconds)
{
    RunResult result;
    std::wstring line;
    appendArgument(line, widePath(program));
    for (const std::string& arg : args) {
        line += L' ';
        appendArgument(line, widePath(arg));
    }
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    // Shared for writing too: a program that ended may hold its copy of the handle a moment
    // longer (Wine closes it after the process is signalled), and the next run writes anew.
    HANDLE log = CreateFileW(widePath(logPath).c_str(), GENERIC_WRITE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                             CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    HANDLE nothing = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                 OPEN_EXISTING, 0, nullptr);
    if (log == INVALID_HANDLE_VALUE || nothing == INVALID_HANDLE_VALUE) {
        if (log != INVALID_HANDLE_VALUE)
            CloseHandle(log);
        if (nothing != INVALID_HANDLE_VALUE)
            CloseHandle(nothing);
        return result;
    }
    STARTUPINFOW start = {};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = nothing;
    start.hStdOutput = log;
    start.hStdError = log;
    PROCESS_INFORMATION process = {};
    const BOOL started = CreateProcessW(nullptr, &line[0], nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                                        nullptr, nullptr, &start, &process);
    const DWORD why = GetLastError();
    CloseHandle(log);
    CloseHandle(nothing);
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
