// The tool's reader of decoded packages and reward lines, on any bytes (extract and info run it on
// whatever executable they are given).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "authoring/quiz_package.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<unsigned char> bytes(data, data + size);
    QuizSource quiz;
    std::string why;
    if (readPackageBytes(bytes, quiz, why))
        writePackageBytes(quiz);
    readRewardBytes(bytes, quiz);
    writeRewardBytes(quiz);
    return 0;
}
