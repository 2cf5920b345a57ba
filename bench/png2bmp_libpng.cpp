// png2bmp_libpng IN.png OUT.bmp: what png2bmp does, done with libpng, for comparing the two as
// whole processes. It writes the same BMP file: the same header, colour table and top-down rows
// in the same pixel formats (B, G, R (A); 16-bit samples cut to their high byte; grey alpha
// without its alpha; 2-bit samples widened to 4-bit pixels). Like png2bmp it checks neither the
// chunk CRCs nor the Adler-32. It links png2bmp's process library (media/png2bmp_process.h):
// the same allocation of large blocks, the same file writing, the same link options. Like
// png2bmp's DIB, its rows are not cleared first: each byte is written once; and like png2bmp it
// maps the input file rather than reading it through stdio.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "media/png2bmp_process.h"
#include "tests/support/libpng_reader.h"

namespace {

// Writes the low byte first, as BMP needs, whatever the machine's byte order: 1078 (0x436) becomes
// 36 04 00 00.
void put32(uint8_t* at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        at[i] = uint8_t(v >> (8 * i));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: png2bmp_libpng IN.png OUT.bmp\n");
        return 2;
    }
    const uint8_t* file = nullptr;
    size_t fileSize = 0;
    if (!mapInputFile(argv[1], &file, &fileSize))
        return 1;
    uint32_t width = 0, height = 0;
    int colorType = 0, depth = 0, bpp = 0;
    uint32_t stride = 0;
    unsigned entries = 0, colorsUsed = 0;
    uint8_t table[256][4] = {};
    // 2-bit pictures are read into packed rows, then widened into the DIB; the other rows are
    // read in place, and the padding at the end of each is cleared.
    bool widen = false;
    size_t rowBytes = 0, bitsSize = 0;
    std::unique_ptr<uint8_t[]> bits;
    std::vector<uint8_t> packed;
    std::vector<png_bytep> rows;
    auto transform = [&](png_structp p, png_infop info) {
        width = png_get_image_width(p, info);
        height = png_get_image_height(p, info);
        colorType = png_get_color_type(p, info);
        depth = png_get_bit_depth(p, info);
        if (depth == 16)
            png_set_strip_16(p);
        if (colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_strip_alpha(p);
        png_set_bgr(p);
    };
    auto intoDib = [&](png_structp p, png_infop info) -> png_bytepp {
        bool grey = colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA;
        bool palette = colorType == PNG_COLOR_TYPE_PALETTE;
        bpp = colorType == PNG_COLOR_TYPE_RGB                         ? 24
              : colorType == PNG_COLOR_TYPE_RGBA                      ? 32
              : depth == 2                                            ? 4
              : depth == 16 || colorType == PNG_COLOR_TYPE_GRAY_ALPHA ? 8
                                                                      : depth;
        stride = uint32_t((uint64_t(width) * bpp + 31) / 32 * 4);
        if (grey) {
            entries = colorsUsed = depth >= 8 ? 256 : 1u << depth;
            for (unsigned i = 0; i < entries; ++i)
                table[i][0] = table[i][1] = table[i][2] = uint8_t(i * 255 / (entries - 1));
        } else if (palette) {
            entries = 1u << bpp;
            png_colorp plte = nullptr;
            int count = 0;
            png_get_PLTE(p, info, &plte, &count);
            for (int i = 0; i < count && unsigned(i) < entries; ++i) {
                table[i][0] = plte[i].blue;
                table[i][1] = plte[i].green;
                table[i][2] = plte[i].red;
            }
        }
        widen = depth == 2;
        rowBytes = png_get_rowbytes(p, info);
        bitsSize = size_t(stride) * height;
        bits.reset(new (std::nothrow) uint8_t[bitsSize]);
        if (!bits)
            return nullptr;
        rows.resize(height);
        if (widen)
            packed.resize(rowBytes * height);
        for (uint32_t y = 0; y < height; ++y)
            rows[y] = widen ? packed.data() + y * rowBytes : bits.get() + size_t(y) * stride;
        return rows.data();
    };
    if (!readPngWithLibpng(file, fileSize, LibpngChecks::kSkipChecksums, transform, intoDib)) {
        if (bitsSize && !bits)
            std::fprintf(stderr, "png2bmp_libpng: out of memory for %s\n", argv[1]);
        else
            std::fprintf(stderr, "png2bmp_libpng: cannot decode %s\n", argv[1]);
        return 1;
    }
    size_t used = widen ? (size_t(width) + 1) / 2 : rowBytes;
    for (uint32_t y = 0; y < height; ++y) {
        uint8_t* row = bits.get() + size_t(y) * stride;
        for (uint32_t x = 0; widen && x < width; x += 2) {
            const uint8_t* from = packed.data() + y * rowBytes;
            unsigned hi = (from[x / 4] >> (6 - 2 * (x % 4))) & 3;
            unsigned lo = x + 1 < width ? (from[x / 4] >> (4 - 2 * (x % 4))) & 3 : 0;
            row[x / 2] = uint8_t(hi << 4 | lo);
        }
        std::memset(row + used, 0, stride - used);
    }

    uint8_t header[40 + 256 * 4] = {};
    put32(header, 40);
    put32(header + 4, width);
    put32(header + 8, uint32_t(-int32_t(height)));
    header[12] = 1;
    header[14] = uint8_t(bpp);
    put32(header + 32, colorsUsed);
    std::memcpy(header + 40, table, entries * 4);
    if (!writeBmpFile("png2bmp_libpng", argv[2], header, 40 + entries * 4, bits.get(), bitsSize))
        return 1;
    return 0;
}
