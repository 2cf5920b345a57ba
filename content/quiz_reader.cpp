/*
 * Takes the stored blocks in turn and stops at the first that cannot be used. expandBlock
 * decompresses a block, tests the content with a parser run on a null state, and falls back to a
 * deciphered copy; readQuiz then runs the same parser on the record. One Decoded buffer serves all
 * the blocks, so each must be parsed before the next is expanded. The key position passes from the
 * built-in block to the package, and the question count from the package to the codes.
 */
#include "content/quiz_reader.h"

#include <cstdlib>
#include <cstring>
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
        // The literal is split because a hex escape takes in all hex digits that follow, and the
        // "c" of the next part is one.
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
    // Copying is deleted because two objects holding this pointer would both free it.
    unsigned char* bytes = nullptr;
    int length = 0;
    Decoded() = default;
    Decoded(const Decoded&) = delete;
    Decoded& operator=(const Decoded&) = delete;
    ~Decoded() { std::free(bytes); }

    bool expand(const unsigned char* block, int size)
    {
        // decodeLzw can hand back a buffer even when it fails, so whatever an earlier attempt left
        // is released here before the pointer is reused.
        std::free(bytes);
        bytes = nullptr;
        length = 0;
        static const unsigned char none = 0;
        const int r = decodeLzw(size > 0 ? block : &none, size > 0 ? size : 0, &bytes, &length);
        return r == kLzwOk && bytes != nullptr && length >= 0;
    }
};

// Expands the block as stored, then deciphered from *keyPosition. On success `out` holds the
// content and *keyPosition is where deciphering ended, or 0 when the block was read as stored;
// `how` says which.
template <typename WellFormed>
bool expandBlock(StoredBytes block, int* keyPosition, WellFormed wellFormed, Decoded* out,
                 BlockReading* how)
{
    *how = BlockReading{false, false, 0, kPackageOk};
    if (block.bytes == nullptr || block.size <= 0)
        return false;
    // Remembers that the stored form expanded, so that its refusal is the one reported even if the
    // deciphered form is refused as well.
    bool expanded = false;
    if (out->expand(block.bytes, block.size)) {
        expanded = true;
        how->refusal = wellFormed(out->bytes, out->length);
        if (how->refusal == kPackageOk) {
            *keyPosition = 0;
            *how = BlockReading{true, false, out->length, kPackageOk};
            return true;
        }
    }
    std::vector<unsigned char> copy(block.bytes, block.bytes + block.size);
    // The end position is held back until the content proves well formed; a failed attempt leaves
    // *keyPosition unchanged.
    const int end =
        decipherBlock(copy.data(), block.size, kPackageKey, kPackageKeyLength, *keyPosition);
    if (out->expand(copy.data(), block.size)) {
        const PackageResult r = wellFormed(out->bytes, out->length);
        if (r == kPackageOk) {
            *keyPosition = end;
            *how = BlockReading{true, true, out->length, kPackageOk};
            return true;
        }
        if (!expanded)
            how->refusal = r;
    }
    return false;
}

}  // namespace

LoadOutcome readQuiz(QuizState* state, StoredBytes builtIn, StoredBytes package, StoredBytes codes,
                     LoadNotice tell, void* context, QuizReading* reading)
{
    // Zeroed first, so blocks the read never reaches show as not read, with refusal kPackageOk.
    if (reading != nullptr)
        std::memset(reading, 0, sizeof *reading);
    BlockReading unused;
    BlockReading* const builtInHow = reading != nullptr ? &reading->builtIn : &unused;
    BlockReading* const packageHow = reading != nullptr ? &reading->package : &unused;
    BlockReading* const codesHow = reading != nullptr ? &reading->codes : &unused;
    auto fail = [tell, context](LoadOutcome outcome) {
        if (tell != nullptr)
            tell(context, loadOutcomeMessage(outcome));
        return outcome;
    };

    Decoded decoded;
    int keyPosition = 0;
    auto builtInWellFormed = [](const unsigned char* d, int n) {
        return parseBuiltInBlock(d, n, nullptr);
    };
    if (!expandBlock(builtIn, &keyPosition, builtInWellFormed, &decoded, builtInHow)) {
        fail(kLoadBuiltInBlockFailed);
        state->questionCount = 0;
        return kLoadBuiltInBlockFailed;
    }
    parseBuiltInBlock(decoded.bytes, decoded.length, state);

    if (package.bytes == nullptr || package.size <= 0) {
        fail(kLoadNoPackage);
        fillFallbackQuiz(state);
        return kLoadNoPackage;
    }
    auto packageWellFormed = [](const unsigned char* d, int n) {
        return parsePackage(d, n, nullptr);
    };
    if (!expandBlock(package, &keyPosition, packageWellFormed, &decoded, packageHow)) {
        fail(kLoadPackageFailed);
        state->questionCount = 0;
        return kLoadPackageFailed;
    }
    parsePackage(decoded.bytes, decoded.length, state, nullptr,
                 reading != nullptr ? reading->secondHints : nullptr);

    // Taken after parsePackage has stored it, so checking and storing the codes use the same
    // number of lines.
    const int count = state->questionCount;
    auto codesWellFormed = [count](const unsigned char* d, int n) {
        return parseRewardCodes(d, n, count, nullptr);
    };
    keyPosition = 0;
    // A missing codes block fails here too. The quiz already in the record stays, with its
    // question count, unlike after the earlier decoding failures.
    if (!expandBlock(codes, &keyPosition, codesWellFormed, &decoded, codesHow))
        return fail(kLoadRewardCodesFailed);
    parseRewardCodes(decoded.bytes, decoded.length, count, state);
    return kLoadOk;
}
