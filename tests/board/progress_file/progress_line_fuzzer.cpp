// Reads every line out of arbitrary bytes, as the board does with a progress file: no read past
// the view, every line terminated and at most 80 bytes, and the position always moves forward.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "board/progress_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A copy of exactly `size` bytes, so that ASan sees any read past the view.
    unsigned char* view = size > 0 ? static_cast<unsigned char*>(std::malloc(size)) : nullptr;
    if (size > 0)
        std::memcpy(view, data, size);
    ProgressReader reader{view, static_cast<std::uint32_t>(size), 0};
    for (int i = 0; i < 200; ++i) {
        char line[kProgressLineMax + 1];
        const std::uint32_t before = reader.position;
        readProgressLine(&reader, line);
        if (std::strlen(line) > kProgressLineMax || reader.position > reader.size ||
            (before < reader.size && reader.position <= before))
            std::abort();
    }
    std::free(view);
    return 0;
}
