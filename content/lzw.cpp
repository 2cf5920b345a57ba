#include "content/lzw.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

// Module-level decoder state, built by every decodeLzw call and released before it returns.
//
// Code table (`dictionary`, 4096 entries):
// - entries 0-255 always hold their single byte; entries 256-258 stay empty (they are control
//   codes and are never looked up);
// - every entry below `nextFree` from 259 on was added since the start or the last reset, so any
//   code c < nextFree names a live string, and c == nextFree names the entry the same step adds;
// - entries at or above `nextFree` may still hold strings from before a reset; they are never
//   looked up, and adding an entry there frees the old string first;
// - every string is at most kLzwMaxStringBytes long, and `nextFree` never passes 4096: adding an
//   entry at 4096 is refused, so no index reaches past the table.
// Current string: `current`/`currentLength`, 1 to kLzwMaxStringBytes bytes once the first code has
// been read; it is what the next code outputs. `scratch` builds each new entry (current + 1 byte).
//
// Bit reader: `inputCopy[inputPos..inputSize)` are the bytes not yet taken. `leftover` holds the
// low `leftoverCount` (0-7) bits of the last byte taken, not yet used; they become the most
// significant bits of the next code. A code is at most 32 bits wide, so it fits in 64 bits with
// room to spare.
//
// Limits, all refused with kLzwInvalid and with the output decoded so far handed back:
// - input longer than kLzwMaxInputBytes: refused before any code is read (empty output);
// - output that would pass kLzwMaxOutputBytes: refused at the string that would not fit; the
//   output holds every whole string before it;
// - a code that would add a dictionary entry while `nextFree` is already 4096 (the stream missed
//   its reset);
// - a new entry longer than kLzwMaxStringBytes. Each added entry is at most one byte longer than
//   the longest string output before it, so the output limit is always reached first; the check
//   stays so that the string buffers are safe on their own.

namespace {

struct Entry {
    unsigned char* bytes;
    int length;
};

constexpr int kDictionarySize = kLzwLastCode + 1;
constexpr int kStartWidth = 9;
constexpr int kMaxWidth = 32;
constexpr std::uint64_t kEndCode = 256;
constexpr std::uint64_t kGrowCode = 257;
constexpr std::uint64_t kResetCode = 258;

LzwAllocator allocator = nullptr;

unsigned char* inputCopy = nullptr;
int inputSize = 0;
int inputPos = 0;
unsigned leftover = 0;
int leftoverCount = 0;

Entry* dictionary = nullptr;
unsigned char* current = nullptr;
int currentLength = 0;
unsigned char* scratch = nullptr;

void* allocate(std::size_t size)
{
    return allocator ? allocator(size) : std::malloc(size);
}

bool setUp()
{
    inputCopy = static_cast<unsigned char*>(allocate(kLzwMaxInputBytes));
    if (!inputCopy)
        return false;
    dictionary = static_cast<Entry*>(allocate(sizeof(Entry) * kDictionarySize));
    if (!dictionary)
        return false;
    std::memset(dictionary, 0, sizeof(Entry) * kDictionarySize);
    for (int i = 0; i < 256; ++i) {
        dictionary[i].bytes = static_cast<unsigned char*>(allocate(1));
        if (!dictionary[i].bytes)
            return false;
        dictionary[i].bytes[0] = static_cast<unsigned char>(i);
        dictionary[i].length = 1;
    }
    current = static_cast<unsigned char*>(allocate(kLzwMaxStringBytes));
    if (!current)
        return false;
    scratch = static_cast<unsigned char*>(allocate(kLzwMaxStringBytes));
    return scratch != nullptr;
}

// Reads one code of `width` bits (9 to 32). Returns false when the input ends inside the code;
// *code then holds the bits gathered so far.
bool readCode(int width, std::uint64_t* code)
{
    std::uint64_t value = leftover;
    int needed = width - leftoverCount;
    leftover = 0;
    leftoverCount = 0;
    while (needed >= 8) {
        if (inputPos == inputSize) {
            *code = value;
            return false;
        }
        value = value << 8 | inputCopy[inputPos++];
        needed -= 8;
    }
    if (needed > 0) {
        if (inputPos == inputSize) {
            *code = value;
            return false;
        }
        unsigned byte = inputCopy[inputPos++];
        value = value << needed | byte >> (8 - needed);
        leftoverCount = 8 - needed;
        leftover = byte & ((1u << leftoverCount) - 1);
    }
    *code = value;
    return true;
}

bool appendCurrent(unsigned char* output, int* outputLength)
{
    if (currentLength > kLzwMaxOutputBytes - *outputLength)
        return false;
    std::memcpy(output + *outputLength, current, currentLength);
    *outputLength += currentLength;
    return true;
}

int expand(const unsigned char* input, int inputLength, unsigned char* output, int* outputLength)
{
    if (!input || inputLength <= 0)
        return kLzwTruncated;
    if (inputLength > kLzwMaxInputBytes)
        return kLzwInvalid;
    std::memcpy(inputCopy, input, inputLength);
    inputSize = inputLength;
    inputPos = 0;

    std::uint64_t code = 0;
    if (!readCode(kStartWidth, &code))
        return kLzwTruncated;
    current[0] = static_cast<unsigned char>(code & 0xFF);
    currentLength = 1;

    int width = kStartWidth;
    std::uint64_t nextFree = kLzwFirstFreeCode;
    for (;;) {
        if (width > kMaxWidth)
            return kLzwInvalid;
        bool complete = readCode(width, &code);
        if (!complete && code != kEndCode)
            return kLzwInvalid;
        if (code == kEndCode)
            return appendCurrent(output, outputLength) ? kLzwOk : kLzwInvalid;
        if (code == kGrowCode) {
            ++width;
            continue;
        }
        if (code == kResetCode) {
            nextFree = kLzwFirstFreeCode;
            width = kStartWidth;
            continue;
        }
        if (code > nextFree)
            return kLzwInvalid;
        if (nextFree > static_cast<std::uint64_t>(kLzwLastCode))
            return kLzwInvalid;
        if (currentLength >= kLzwMaxStringBytes)
            return kLzwInvalid;

        unsigned char first = code == nextFree ? current[0] : dictionary[code].bytes[0];
        std::memcpy(scratch, current, currentLength);
        scratch[currentLength] = first;
        Entry& added = dictionary[nextFree];
        std::free(added.bytes);
        added.length = currentLength + 1;
        added.bytes = static_cast<unsigned char*>(allocate(added.length));
        if (!added.bytes) {
            added.length = 0;
            return kLzwOutOfMemory;
        }
        std::memcpy(added.bytes, scratch, added.length);
        ++nextFree;

        if (!appendCurrent(output, outputLength))
            return kLzwInvalid;
        const Entry& next = dictionary[code];
        std::memcpy(current, next.bytes, next.length);
        currentLength = next.length;
    }
}

}  // namespace

void setLzwAllocator(LzwAllocator replacement)
{
    allocator = replacement;
}

void releaseLzwState()
{
    if (dictionary) {
        for (int i = 0; i < kDictionarySize; ++i)
            std::free(dictionary[i].bytes);
        std::free(dictionary);
        dictionary = nullptr;
    }
    std::free(current);
    current = nullptr;
    currentLength = 0;
    std::free(scratch);
    scratch = nullptr;
    std::free(inputCopy);
    inputCopy = nullptr;
    inputSize = 0;
    inputPos = 0;
}

int decodeLzw(const unsigned char* input, int inputLength, unsigned char** output,
              int* outputLength)
{
    leftover = 0;
    leftoverCount = 0;
    if (!setUp()) {
        releaseLzwState();
        return kLzwOutOfMemory;
    }
    unsigned char* decoded = static_cast<unsigned char*>(allocate(kLzwMaxOutputBytes));
    if (!decoded) {
        showLzwOutOfMemoryNotice();
        releaseLzwState();
        return kLzwOutOfMemory;
    }
    int decodedLength = 0;
    int result = expand(input, inputLength, decoded, &decodedLength);
    *output = decoded;
    *outputLength = decodedLength;
    releaseLzwState();
    return result;
}

bool lzwExpands(const unsigned char* input, int inputLength)
{
    unsigned char* output = nullptr;
    int outputLength = 0;
    const int result = decodeLzw(input, inputLength, &output, &outputLength);
    std::free(output);
    return result == kLzwOk;
}
