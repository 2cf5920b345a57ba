// Fixtures for the quiz command tests: a scratch folder, a minimal player image, and running one
// command of the tool with its output captured.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "authoring/file_io.h"

namespace quiz_fixture {

namespace fs = std::filesystem;

class ScratchFolder {
public:
    ScratchFolder()
    {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        path_ = fs::temp_directory_path() /
                ("zibel-" + std::string(info->test_suite_name()) + "-" + info->name());
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~ScratchFolder() { fs::remove_all(path_); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

    void write(const std::string& name, const std::string& text) const
    {
        write(name, std::vector<unsigned char>(text.begin(), text.end()));
    }
    void write(const std::string& name, const std::vector<unsigned char>& bytes) const
    {
        fs::create_directories((path_ / name).parent_path());
        std::ofstream out(path_ / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<unsigned char> read(const std::string& name) const
    {
        std::vector<unsigned char> bytes;
        std::string why;
        readWholeFile(file(name), bytes, why);
        return bytes;
    }

private:
    fs::path path_;
};

inline void put16(std::vector<unsigned char>& b, std::size_t at, unsigned v)
{
    b[at] = static_cast<unsigned char>(v);
    b[at + 1] = static_cast<unsigned char>(v >> 8);
}
inline void put32(std::vector<unsigned char>& b, std::size_t at, std::uint32_t v)
{
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

// The smallest PE32+ image the resource writer takes: headers and one code section, no resources.
// It stands in for the player wherever only the resources matter.
inline std::vector<unsigned char> minimalPlayer()
{
    std::vector<unsigned char> b(0x400, 0);
    b[0] = 'M';
    b[1] = 'Z';
    put32(b, 0x3C, 0x40);
    b[0x40] = 'P';
    b[0x41] = 'E';
    const std::size_t coff = 0x44;
    put16(b, coff, 0x8664);          // x86-64
    put16(b, coff + 2, 1);           // one section
    put16(b, coff + 16, 240);        // optional header size
    put16(b, coff + 18, 0x0022);     // executable, large-address aware
    const std::size_t opt = coff + 20;
    put16(b, opt, 0x20B);            // PE32+
    put32(b, opt + 4, 0x200);        // size of code
    put32(b, opt + 16, 0x1000);      // entry point
    put32(b, opt + 20, 0x1000);      // base of code
    put32(b, opt + 24, 0x00400000);  // image base (low half)
    put32(b, opt + 32, 0x1000);      // section alignment
    put32(b, opt + 36, 0x200);       // file alignment
    put16(b, opt + 40, 6);           // OS version
    put16(b, opt + 48, 6);           // subsystem version
    put32(b, opt + 56, 0x2000);      // size of image
    put32(b, opt + 60, 0x200);       // size of headers
    put16(b, opt + 68, 2);           // GUI subsystem
    put32(b, opt + 108, 16);         // data directories
    const std::size_t section = opt + 240;
    const char name[8] = {'.', 't', 'e', 'x', 't', 0, 0, 0};
    for (int i = 0; i < 8; ++i)
        b[section + i] = static_cast<unsigned char>(name[i]);
    put32(b, section + 8, 0x200);    // virtual size
    put32(b, section + 12, 0x1000);  // RVA
    put32(b, section + 16, 0x200);   // raw size
    put32(b, section + 20, 0x200);   // raw offset
    put32(b, section + 36, 0x60000020);
    b[0x200] = 0xC3;                 // ret
    return b;
}

struct CommandRun {
    int status;
    std::string out;
    std::string err;
};

// Runs one command as `zibel NAME args...` would, capturing what it prints.
inline CommandRun runCommand(int (*command)(int, char**), std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = command(static_cast<int>(args.size()), argv.data());
    CommandRun run{status, testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
    return run;
}

}  // namespace quiz_fixture
