#include "content/package_loader_win.h"

#include <climits>
#include <cstdlib>
#include <vector>

#include "content/cipher.h"
#include "content/lzw.h"
#include "content/package_parser.h"
#include "zibel_settings.h"

// Each block is stored compressed, or compressed and then enciphered. A block is read as stored
// when it expands and its content is well formed; otherwise a deciphered copy is tried. Deciphering
// always works on a copy: the built-in block is constant data and the resource section of the
// image is read-only.

namespace {

const char kCaption[] = "Zibel";
const char kBuiltInBlockFailed[] = "Erreur dans le d\xE9" "cryptage";
const char kPackageFailed[] = "Erreur dans le d\xE9" "cryptage des reponses";
const char kRewardCodesFailed[] = "Erreur dans le d\xE9" "cryptage des codes";

void tell(const char* text)
{
    MessageBoxA(nullptr, text, kCaption, MB_OK);
}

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
        int r = decodeLzw(size > 0 ? block : &none, size, &bytes, &length);
        return r == kLzwOk && bytes != nullptr && length >= 0;
    }
};

// Expands the block as stored, then deciphered from *keyPosition. On success `out` holds the
// content; *keyPosition becomes the position where deciphering ended, or 0 when the block was
// read as stored.
template <typename Check>
bool expandBlock(const unsigned char* block, int size, int* keyPosition, Check wellFormed,
                 Decoded* out)
{
    if (out->expand(block, size) && wellFormed(out->bytes, out->length)) {
        *keyPosition = 0;
        return true;
    }
    if (size <= 0)
        return false;
    std::vector<unsigned char> copy(block, block + size);
    int end = decipherBlock(copy.data(), size, kPackageKey, kPackageKeyLength, *keyPosition);
    if (out->expand(copy.data(), size) && wellFormed(out->bytes, out->length)) {
        *keyPosition = end;
        return true;
    }
    return false;
}

// The bytes of resource "PATCH" id; null with size 0 when it is missing.
const unsigned char* patchResource(HMODULE module, int id, int* size)
{
    *size = 0;
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), "PATCH");
    if (found == nullptr)
        return nullptr;
    DWORD bytes = SizeofResource(module, found);
    HGLOBAL loaded = LoadResource(module, found);
    const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (data == nullptr || bytes == 0)
        return nullptr;
    // Larger than any block the decoder takes; cut so that it is refused, never misread.
    *size = bytes > static_cast<DWORD>(INT_MAX) ? INT_MAX : static_cast<int>(bytes);
    return static_cast<const unsigned char*>(data);
}

}  // namespace

LoadOutcome loadPackageFrom(QuizState* state, HMODULE module, const unsigned char* builtInBlock,
                            int builtInBlockSize)
{
    Decoded decoded;
    int keyPosition = 0;
    if (!expandBlock(builtInBlock, builtInBlockSize, &keyPosition,
                     [](const unsigned char* d, int n) {
                         return parseBuiltInBlock(d, n, nullptr) == kPackageOk;
                     },
                     &decoded)) {
        tell(kBuiltInBlockFailed);
        state->questionCount = 0;
        return kLoadBuiltInBlockFailed;
    }
    parseBuiltInBlock(decoded.bytes, decoded.length, state);

    int size = 0;
    const unsigned char* package = patchResource(module, 104, &size);
    if (package == nullptr) {
        tell(kPackageKeyText);
        fillFallbackQuiz(state);
        return kLoadNoPackage;
    }
    if (!expandBlock(package, size, &keyPosition,
                     [](const unsigned char* d, int n) {
                         return parsePackage(d, n, nullptr) == kPackageOk;
                     },
                     &decoded)) {
        tell(kPackageFailed);
        state->questionCount = 0;
        return kLoadPackageFailed;
    }
    parsePackage(decoded.bytes, decoded.length, state);

    const unsigned char* codes = patchResource(module, 105, &size);
    const int count = state->questionCount;
    keyPosition = 0;
    if (!expandBlock(codes, size, &keyPosition,
                     [count](const unsigned char* d, int n) {
                         return parseRewardCodes(d, n, count, nullptr) == kPackageOk;
                     },
                     &decoded)) {
        tell(kRewardCodesFailed);
        return kLoadRewardCodesFailed;
    }
    parseRewardCodes(decoded.bytes, decoded.length, count, state);
    return kLoadOk;
}

void loadPackage(QuizState* state)
{
    loadPackageFrom(state, GetModuleHandleA(nullptr), kBuiltInBlock, kBuiltInBlockSize);
}
