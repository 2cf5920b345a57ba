// The Windows half: arguments again from the wide command line, and the console switched to UTF-8.
#include "authoring/commands/console_utf8.h"

#include <windows.h>
#include <shellapi.h>

std::vector<std::string> commandArgumentsUtf8(int argc, char** argv)
{
    std::vector<std::string> args;
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide != nullptr && count >= argc) {
        for (int i = count - argc; i < count; ++i) {
            const int size =
                WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
            std::string text(size > 0 ? size - 1 : 0, '\0');
            if (size > 1)
                WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, &text[0], size, nullptr, nullptr);
            args.push_back(text);
        }
        LocalFree(wide);
        return args;
    }
    if (wide != nullptr)
        LocalFree(wide);
    for (int i = 0; i < argc; ++i)
        args.push_back(argv[i]);
    return args;
}

void useUtf8Console()
{
    if (GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) == FILE_TYPE_CHAR)
        SetConsoleOutputCP(CP_UTF8);
}
