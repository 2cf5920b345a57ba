// Fuzzes the build's picture check with arbitrary files: whatever the bytes claim, it must answer
// without a crash, a read outside the file or an allocation beyond its limit.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "authoring/source/picture_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    checkPicture(std::vector<unsigned char>(data, data + size));
    return 0;
}
