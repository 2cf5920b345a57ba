// Any two texts through the verdict rule: the accepted answer up to the first tab, the typed text
// after it. Besides memory errors it checks that the word is one of the ten, and that an answer
// typed exactly as accepted is right whenever the player could type it at all.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "judge/verdict.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t tab = input.find('\t');
    const std::string accepted = input.substr(0, tab).c_str();  // up to a zero byte, as a field
    const std::string typed = tab == std::string::npos ? "" : input.substr(tab + 1).c_str();

    const Verdict verdict = judgeVerdict(accepted.c_str(), typed.c_str());
    if (static_cast<int>(verdict) < 0 || static_cast<int>(verdict) > 9)
        std::abort();
    // A matching slot is right, unless both texts are empty, which shows "?".
    const bool matches = answerMatches(accepted.c_str(), typed.c_str());
    if (verdict == kVerdictRight ? !matches : matches && verdict != kVerdictUnanswered)
        std::abort();

    const std::string own = accepted.substr(0, kMaxTextLength);
    const bool typeable = !own.empty() && own.front() != ' ' && own.back() != ' ';
    if (typeable && judgeVerdict(own.c_str(), own.c_str()) != kVerdictRight)
        std::abort();
    return 0;
}
