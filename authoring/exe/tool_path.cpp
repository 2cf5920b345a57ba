/*
 * Looks for programs and the player as regular files beside the running tool, then falls back to a
 * bare name or a path set by the build.
 */
#include "authoring/exe/tool_path.h"

#include <filesystem>
#include <system_error>
#include <vector>

std::string programBesideTool(const char* name)
{
    const std::string folder = toolFolder();
    if (!folder.empty()) {
        const std::filesystem::path beside = std::filesystem::u8path(folder) / name;
        std::error_code ec;
        // With ec the test does not throw on failure: a path that cannot be examined counts as
        // missing.
        if (std::filesystem::is_regular_file(beside, ec))
            return beside.u8string();
    }
    return name;
}

std::string defaultPlayerPath(std::string& tried)
{
    std::vector<std::string> candidates;
    const std::string folder = toolFolder();
    if (!folder.empty())
        candidates.push_back((std::filesystem::u8path(folder) / "zibel-player.exe").u8string());
#ifdef ZIBEL_BUILD_PLAYER
    candidates.push_back(ZIBEL_BUILD_PLAYER);
#endif
    tried.clear();
    for (const std::string& c : candidates) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(std::filesystem::u8path(c), ec))
            return c;
        // Two misses a and b leave "a, b".
        tried += tried.empty() ? c : ", " + c;
    }
    return "";
}
