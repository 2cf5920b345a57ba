// A fresh folder for one test's files, under the test's working directory, removed afterwards;
// with the helpers tests use to see what a command left in it. Paths are UTF-8, as the tool takes
// them: std::filesystem::u8path and u8string turn them into paths and back, where a path made from
// a narrow string would be read in whatever the compiler's library takes it for (the ANSI code
// page for GCC 12's mingw, UTF-8 for GCC 14's).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class ScratchFolderTest : public ::testing::Test {
protected:
    // Named after the suite and the test, so that tests running in parallel never share one.
    void SetUp() override
    {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = std::filesystem::path("scratch") / info->test_suite_name() / info->name();
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string path(const char* name) const
    {
        return (folder_ / std::filesystem::u8path(name)).u8string();
    }

    // The names in the folder, sorted.
    std::vector<std::string> listing() const
    {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder_))
            names.push_back(e.path().filename().u8string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path folder_;
};

inline std::vector<unsigned char> fileBytes(const std::string& path)
{
    std::ifstream in(std::filesystem::u8path(path), std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in),
                                      std::istreambuf_iterator<char>());
}

inline void saveText(const std::string& path, const std::string& text)
{
    std::ofstream(std::filesystem::u8path(path), std::ios::binary) << text;
}
