#include "authoring/exe/tool_path.h"

#include <filesystem>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

std::string toolFolder()
{
#ifdef _WIN32
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return "";
    return std::filesystem::path(path).parent_path().string();
#else
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.parent_path().string();
#endif
}

std::string defaultPlayerPath(std::string& tried)
{
    std::vector<std::string> candidates;
    const std::string folder = toolFolder();
    if (!folder.empty())
        candidates.push_back((std::filesystem::path(folder) / "zibel-player.exe").string());
#ifdef ZIBEL_BUILD_PLAYER
    candidates.push_back(ZIBEL_BUILD_PLAYER);
#endif
    tried.clear();
    for (const std::string& c : candidates) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(c, ec))
            return c;
        tried += tried.empty() ? c : ", " + c;
    }
    return "";
}
