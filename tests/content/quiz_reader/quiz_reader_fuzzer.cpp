// Stored quiz blocks, as the executable carries them, through the whole read: expanding, the
// deciphering fallback and the parsing. The built-in block is the program's own.
// Input: package length (2 bytes, little endian), the package, then the reward codes.
#include <cstddef>
#include <cstdint>

#include "content/quiz_reader.h"
#include "zibel_settings.h"

// The decoder takes and frees some 260 small blocks for each block it expands, several times per
// input, and ASan recorded the stack of every one: a third of the run. Its reports still give the
// faulting stack; ASAN_OPTIONS=malloc_context_size=30 brings back where a block was taken and freed.
extern "C" const char* __asan_default_options()
{
    return "malloc_context_size=0";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2 || size > 70000)
        return 0;
    std::size_t packageSize = data[0] | (data[1] << 8);
    if (packageSize > size - 2)
        packageSize = size - 2;
    const unsigned char* package = data + 2;
    const unsigned char* codes = package + packageSize;
    const int codesSize = static_cast<int>(size - 2 - packageSize);
    QuizState state;
    QuizReading reading;
    LoadOutcome outcome = readQuiz(&state, StoredBytes{kBuiltInBlock, kBuiltInBlockSize},
                                   StoredBytes{package, static_cast<int>(packageSize)},
                                   StoredBytes{codes, codesSize}, nullptr, nullptr, &reading);
    if (outcome == kLoadOk && (state.questionCount < 0 || state.questionCount > kMaxQuestions))
        __builtin_trap();
    if (reading.package.read != (outcome == kLoadOk || outcome == kLoadRewardCodesFailed))
        __builtin_trap();
    return 0;
}
