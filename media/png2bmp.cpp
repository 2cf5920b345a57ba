// png2bmp IN.png OUT.bmp: decodes a PNG with the player's decoder and writes the DIB it fills
// (header, colour table, rows, top-down) as a BMP file, for looking at and comparing its output.

#include <cstdio>
#include <vector>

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
    std::FILE* in = std::fopen(argv[1], "rb");
    if (!in) {
        std::perror(argv[1]);
        return 1;
    }
    std::vector<uint8_t> file;
    uint8_t chunk[65536];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, in)) > 0;)
        file.insert(file.end(), chunk, chunk + n);
    std::fclose(in);

    PngLoader png;
    PngDibFormat format;
    uint8_t info[kPngDibInfoMax];
    if (!loadPngBytes(&png, file.data(), file.size()))
        return failWith("cannot read", argv[1], png.error);
    if (!inflatePngScanlines(&png) || !pngDibFormat(&png, &format)) {
        unsigned error = png.error;
        releasePngLoader(&png);
        return failWith("cannot decode", argv[1], error);
    }
    size_t infoSize = pngDibInfo(format, info);
    std::vector<uint8_t> bits(format.imageSize());
    bool filled = fillDibRows(&png, bits.data(), bits.size());
    unsigned error = png.error;
    releasePngLoader(&png);
    if (!filled)
        return failWith("cannot decode", argv[1], error);

    uint8_t header[14] = {'B', 'M'};
    uint32_t offset = uint32_t(14 + infoSize);
    uint64_t total = offset + uint64_t(bits.size());
    for (int i = 0; i < 4; ++i) {
        header[2 + i] = uint8_t(total >> (8 * i));
        header[10 + i] = uint8_t(offset >> (8 * i));
    }
    std::FILE* out = std::fopen(argv[2], "wb");
    if (!out) {
        std::perror(argv[2]);
        return 1;
    }
    bool written = std::fwrite(header, 1, 14, out) == 14 &&
                   std::fwrite(info, 1, infoSize, out) == infoSize &&
                   std::fwrite(bits.data(), 1, bits.size(), out) == bits.size();
    if (std::fclose(out) != 0 || !written) {
        std::fprintf(stderr, "png2bmp: cannot write %s\n", argv[2]);
        std::remove(argv[2]);
        return 1;
    }
    return 0;
}
