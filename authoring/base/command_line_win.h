// A Windows command line, which the started program's C runtime splits back into its arguments:
// each argument in quotes, its quotes escaped and the backslashes before a quote doubled, so that
// every argument comes back whole. No shell reads it, so nothing else in it is special. Shared by
// the tool's program runner and the tests' one, so that both quote alike.
#pragma once

#include <string>

inline void appendCommandLineArgument(std::wstring& line, const std::wstring& arg)
{
    if (!line.empty())
        line += L' ';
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
