#include "content/quiz_reader.h"

#include <cstdlib>
#include <vector>

#include "content/cipher.h"
#include "content/lzw.h"
#include "content/package_parser.h"
#include "zibel_settings.h"

const char* loadOutcomeMessage(LoadOutcome outcome)
{
    switch (outcome) {
    case kLoadOk: return nullptr;
    case kLoadBuiltInBlockFailed:
        return "Erreur dans le d\xE9"
               "cryptage";
    case kLoadNoPackage: return kNoPackageMessage;
    case kLoadPackageFailed:
        return "Erreur dans le d\xE9"
               "cryptage des reponses";
    case kLoadRewardCodesFailed:
        return "Erreur dans le d\xE9"
               "cryptage des codes";
    }
    return nullptr;
}

namespace {

// Bytes handed back by decodeLzw, freed with the object.
struct Decoded {
    unsigned char* bytes = nullptr;
    int length = 0;
    Decoded() = default;
    Decoded(const Decoded&) = delete;
    Decoded& operator=(const Decoded&) = delete;
    ~Decoded() { std::free(bytes); }

    bool expand(const unsigned char* block, int size)
    {
        std::free(bytes);
        bytes = nullptr;
        length = 0;
        static const unsigned char none = 0;
        const int r = decodeLzw(size > 0 ? block : &none, size > 0 ? size : 0, &bytes, &length);
        return r == kLzwOk && bytes != nullptr && length >= 0;
    }
};

// Expands the block as stored, then deciphered from *keyPosition. On success `out` holds the
// content and *keyPosition is where deciphering ended, or 0 when the block was read as stored.
template <typename WellFormed>
bool expandBlock(StoredBytes block, int* keyPosition, WellFormed wellFormed, Decoded* out)
{
    if (block.bytes == nullptr || block.size <= 0)
        return false;
    if (out->expand(block.bytes, block.size) && wellFormed(out->bytes, out->length)) {
        *keyPosition = 0;
        return true;
    }
    std::vector<unsigned char> copy(block.bytes, block.bytes + block.size);
    const int end =
        decipherBlock(copy.data(), block.size, kPackageKey, kPackageKeyLength, *keyPosition);
    if (out->expand(copy.data(), block.size) && wellFormed(out->bytes, out->length)) {
        *keyPosition = end;
        return true;
    }
    return false;
}

LoadOutcome fail(LoadOutcome outcome, void (*tell)(const char*))
{
    if (tell != nullptr)
        tell(loadOutcomeMessage(outcome));
    return outcome;
}

}  // namespace

LoadOutcome readQuiz(QuizState* state, StoredBytes builtIn, StoredBytes package, StoredBytes codes,
                     void (*tell)(const char* message))
{
    Decoded decoded;
    int keyPosition = 0;
    auto builtInWellFormed = [](const unsigned char* d, int n) {
        return parseBuiltInBlock(d, n, nullptr) == kPackageOk;
    };
    if (!expandBlock(builtIn, &keyPosition, builtInWellFormed, &decoded)) {
        fail(kLoadBuiltInBlockFailed, tell);
        state->questionCount = 0;
        return kLoadBuiltInBlockFailed;
    }
    parseBuiltInBlock(decoded.bytes, decoded.length, state);

    if (package.bytes == nullptr || package.size <= 0) {
        fail(kLoadNoPackage, tell);
        fillFallbackQuiz(state);
        return kLoadNoPackage;
    }
    auto packageWellFormed = [](const unsigned char* d, int n) {
        return parsePackage(d, n, nullptr) == kPackageOk;
    };
    if (!expandBlock(package, &keyPosition, packageWellFormed, &decoded)) {
        fail(kLoadPackageFailed, tell);
        state->questionCount = 0;
        return kLoadPackageFailed;
    }
    parsePackage(decoded.bytes, decoded.length, state);

    const int count = state->questionCount;
    auto codesWellFormed = [count](const unsigned char* d, int n) {
        return parseRewardCodes(d, n, count, nullptr) == kPackageOk;
    };
    keyPosition = 0;
    if (!expandBlock(codes, &keyPosition, codesWellFormed, &decoded))
        return fail(kLoadRewardCodesFailed, tell);
    parseRewardCodes(decoded.bytes, decoded.length, count, state);
    return kLoadOk;
}
