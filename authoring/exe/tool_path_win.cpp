// Where the running tool lives, on Windows: the module file name of the process.
#include "authoring/exe/tool_path.h"

#include <windows.h>

#include <filesystem>

std::string toolFolder()
{
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return "";
    return std::filesystem::path(path).parent_path().string();
}
