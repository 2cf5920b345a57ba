// Decoded bytes as the built-in block, the quiz package and the reward codes, one after the other
// on one record, as the loader reads them.
#include <cstddef>
#include <cstdint>

#include "content/package_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 64 * 1024)
        return 0;
    const int length = static_cast<int>(size);
    QuizState state;
    parseBuiltInBlock(data, length, &state);
    PackageResult r = parsePackage(data, length, &state);
    if (r == kPackageOk && (state.questionCount < 0 || state.questionCount > kMaxQuestions))
        __builtin_trap();
    parseRewardCodes(data, length, state.questionCount, &state);
    return 0;
}
