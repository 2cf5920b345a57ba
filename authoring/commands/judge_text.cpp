#include "authoring/commands/judge_text.h"

#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#endif

#include "authoring/base/cp1252.h"
#include "judge/text_compare.h"

bool answerTextToCp1252(const std::string& utf8, const char* role, std::string* out,
                        std::string* error)
{
    std::string why;
    if (!utf8ToCp1252(utf8, out, &why)) {
        *error = std::string(role) + ": " + why;
        return false;
    }
    char message[160];
    if (out->find('\0') != std::string::npos) {
        std::snprintf(message, sizeof message, "%s: holds a zero byte", role);
        *error = message;
        return false;
    }
    if (out->size() > static_cast<std::size_t>(kMaxTextLength)) {
        std::snprintf(message, sizeof message,
                      "%s: %zu bytes in code page 1252, more than the %d an answer holds", role,
                      out->size(), kMaxTextLength);
        *error = message;
        return false;
    }
    return true;
}

std::vector<std::string> commandArgumentsUtf8(int argc, char** argv)
{
    std::vector<std::string> args;
#ifdef _WIN32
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
#endif
    for (int i = 0; i < argc; ++i)
        args.push_back(argv[i]);
    return args;
}

void useUtf8Console()
{
#ifdef _WIN32
    if (GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) == FILE_TYPE_CHAR)
        SetConsoleOutputCP(CP_UTF8);
#endif
}
