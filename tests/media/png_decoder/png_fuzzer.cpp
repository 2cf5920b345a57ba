// Feeds arbitrary bytes through the whole PNG core: validation, inflate, unfiltering, conversion.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "media/png_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PngLoader png;
    if (!loadPngBytes(&png, data, size))
        return 0;
    PngDibFormat format;
    if (inflatePngScanlines(&png) && pngDibFormat(&png, &format)) {
        uint8_t info[kPngDibInfoMax];
        pngDibInfo(format, info);
        std::vector<uint8_t> bits(format.imageSize());
        fillDibRows(&png, bits.data(), bits.size());
    }
    releasePngLoader(&png);
    return 0;
}
