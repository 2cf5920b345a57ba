/*
 * Makes a randomly named folder and removes it on destruction; path ties the two together, as it
 * stays empty until make has succeeded.
 */
#include "authoring/base/temporary_folder.h"

#include <random>
#include <system_error>

bool TemporaryFolder::make(const std::string& prefix, std::string& error)
{
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) {
        error = "no temporary folder to work in: " + ec.message();
        return false;
    }
    std::random_device random;
    for (int attempt = 0; attempt < 20; ++attempt) {
        const std::filesystem::path candidate = base / (prefix + std::to_string(random()));
        // An existing folder gives false, so its contents are left alone and another number is
        // tried.
        if (std::filesystem::create_directory(candidate, ec)) {
            std::filesystem::permissions(candidate, std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::replace, ec);
            path = candidate;
            return true;
        }
    }
    error = "cannot make a temporary folder to work in, in " + base.u8string();
    return false;
}

TemporaryFolder::~TemporaryFolder()
{
    // With ec, a failed removal is not thrown out of the destructor.
    std::error_code ec;
    if (!path.empty())
        std::filesystem::remove_all(path, ec);
}
