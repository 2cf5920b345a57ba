// Where the running tool lives, on Linux: the link /proc/self/exe.
#include "authoring/exe/tool_path.h"

#include <filesystem>
#include <system_error>

std::string toolFolder()
{
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.parent_path().u8string();
}
