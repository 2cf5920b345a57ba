// Where the running tool lives, on Windows: the module file name of the process.
#include "authoring/exe/tool_path.h"

#include <windows.h>

#include <filesystem>

#include "authoring/base/wide_path_win.h"

std::string toolFolder()
{
    wchar_t path[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return "";
    return utf8Path(std::filesystem::path(path).parent_path().wstring());
}
