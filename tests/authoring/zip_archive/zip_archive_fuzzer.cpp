// The zip reader on any bytes: it never reads outside them, and whatever it reads back, written
// again and read once more, gives the same files.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "authoring/package/zip_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<ZipFile> files;
    if (readZip(data, size, files, nullptr) != kZipOk)
        return 0;
    std::vector<unsigned char> again;
    if (!writeZip(files, again))
        __builtin_trap();
    std::vector<ZipFile> back;
    if (readZip(again.data(), again.size(), back, nullptr) != kZipOk || back.size() != files.size())
        __builtin_trap();
    for (std::size_t i = 0; i < files.size(); ++i)
        if (back[i].name != files[i].name || back[i].bytes != files[i].bytes)
            __builtin_trap();
    return 0;
}
