// png2bmp IN.png OUT.bmp: decodes a PNG with the player's decoder and writes the DIB it fills
// (header, colour table, rows, top-down) as a BMP file, for looking at and comparing its output.
// The file is mapped, not read, so that the decoder works on bytes in place as it does on the
// player's resource memory; the DIB is not cleared first, as the decoder writes every byte of it.
// png2bmp_process.cpp gives the large blocks (the decoder's scanline buffer, the DIB) huge pages
// and writes the file in one writev, under a temporary name renamed over OUT.bmp.

#include <cstdio>
#include <memory>
#include <new>

#include "media/png2bmp_process.h"
#include "media/png_decoder.h"

namespace {

int failWith(const char* what, const char* path, unsigned error)
{
    std::fprintf(stderr, "png2bmp: %s %s: 0x%04X %s\n", what, path, error, pngErrorText(error));
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: png2bmp IN.png OUT.bmp\n");
        return 2;
    }
    const uint8_t* file;
    size_t size;
    if (!mapInputFile(argv[1], &file, &size))
        return 1;

    PngLoader png;
    PngDibFormat format;
    uint8_t info[kPngDibInfoMax];
    if (!loadPngBytes(&png, file, size))
        return failWith("cannot read", argv[1], png.error);
    if (!inflatePngScanlines(&png) || !pngDibFormat(&png, &format)) {
        unsigned error = png.error;
        releasePngLoader(&png);
        return failWith("cannot decode", argv[1], error);
    }
    size_t infoSize = pngDibInfo(format, info);
    size_t bitsSize = format.imageSize();
    std::unique_ptr<uint8_t[]> bits(new (std::nothrow) uint8_t[bitsSize]);
    bool filled = bits && fillDibRows(&png, bits.get(), bitsSize);
    unsigned error = bits ? png.error : unsigned(PngErrorNoMemory);
    releasePngLoader(&png);
    if (!filled)
        return failWith("cannot decode", argv[1], error);
    return writeBmpFile("png2bmp", argv[2], info, infoSize, bits.get(), bitsSize) ? 0 : 1;
}
