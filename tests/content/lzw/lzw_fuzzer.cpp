// Feeds arbitrary bytes to the decoder. Beyond memory safety (ASan + UBSan), it checks that the
// result is one of the decoder's codes, that the output stays within its limit, and that whatever
// decodes re-encodes to a stream that decodes to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "authoring/package/lzw_encoder.h"
#include "content/lzw.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > static_cast<std::size_t>(kLzwMaxInputBytes) + 16)
        return 0;
    unsigned char* output = nullptr;
    int outputLength = 0;
    int result = decodeLzw(data, static_cast<int>(size), &output, &outputLength);
    if (result != kLzwOk && result != kLzwTruncated && result != kLzwInvalid)
        std::abort();
    if (!output || outputLength < 0 || outputLength > kLzwMaxOutputBytes)
        std::abort();
    if (result == kLzwOk && outputLength > 0) {
        std::vector<unsigned char> stream =
            encodeLzw(output, static_cast<std::size_t>(outputLength));
        unsigned char* again = nullptr;
        int againLength = 0;
        if (stream.size() <= static_cast<std::size_t>(kLzwMaxInputBytes)) {
            if (decodeLzw(stream.data(), static_cast<int>(stream.size()), &again, &againLength) !=
                    kLzwOk ||
                againLength != outputLength || std::memcmp(again, output, outputLength) != 0)
                std::abort();
            std::free(again);
        }
    }
    std::free(output);
    return 0;
}
