// png2bmp_libpng IN.png OUT.bmp: what png2bmp does, done with libpng, for comparing the two as
// whole processes. It writes the same BMP file: the same header, colour table and top-down rows
// in the same pixel formats (B, G, R (A); 16-bit samples cut to their high byte; grey alpha
// without its alpha; 2-bit samples widened to 4-bit pixels). Like png2bmp it checks neither the
// chunk CRCs nor the Adler-32.

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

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
    std::FILE* in = std::fopen(argv[1], "rb");
    if (!in) {
        std::perror(argv[1]);
        return 1;
    }
    png_structp p = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(p);
    // Declared before setjmp, so an error jump back there does not bypass their construction and
    // the return still destroys them.
    std::vector<uint8_t> bits;
    std::vector<png_bytep> rows;
    // A libpng error in any call below jumps back here with a nonzero value.
    if (setjmp(png_jmpbuf(p))) {
        png_destroy_read_struct(&p, &info, nullptr);
        std::fclose(in);
        std::fprintf(stderr, "png2bmp_libpng: cannot decode %s\n", argv[1]);
        return 1;
    }
    png_init_io(p, in);
    png_set_crc_action(p, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#ifdef PNG_IGNORE_ADLER32
    png_set_option(p, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    png_read_info(p, info);
    uint32_t width = png_get_image_width(p, info), height = png_get_image_height(p, info);
    int colorType = png_get_color_type(p, info), depth = png_get_bit_depth(p, info);
    // Transformations have to be requested before png_read_update_info, which works out the new
    // row layout. `colorType` and `depth` keep the file's own values, and the choices below rely
    // on that.
    if (depth == 16)
        png_set_strip_16(p);
    if (colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_strip_alpha(p);
    png_set_bgr(p);
    png_set_interlace_handling(p);
    png_read_update_info(p, info);

    bool grey = colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA;
    bool palette = colorType == PNG_COLOR_TYPE_PALETTE;
    // Colour type is tested first, so 16-bit RGB gives 24. A 16-bit grey picture gives 8, and a
    // 2-bit one gives 4, since the BMP has no 2-bit pixels here.
    int bpp = colorType == PNG_COLOR_TYPE_RGB                         ? 24
              : colorType == PNG_COLOR_TYPE_RGBA                      ? 32
              : depth == 2                                            ? 4
              : depth == 16 || colorType == PNG_COLOR_TYPE_GRAY_ALPHA ? 8
                                                                      : depth;
    // Rows are padded to a multiple of 4 bytes: 5 pixels at 24 bits are 120 bits, giving 16 bytes.
    // The 64-bit product cannot overflow.
    uint32_t stride = uint32_t((uint64_t(width) * bpp + 31) / 32 * 4);
    unsigned entries = 0, colorsUsed = 0;
    uint8_t table[256][4] = {};
    if (grey) {
        entries = colorsUsed = depth >= 8 ? 256 : 1u << depth;
        // Spreads the grey levels evenly over 0 to 255; depth 2 gives 0, 85, 170 and 255.
        for (unsigned i = 0; i < entries; ++i)
            table[i][0] = table[i][1] = table[i][2] = uint8_t(i * 255 / (entries - 1));
    } else if (palette) {
        // The table is written at full size for the pixel format, 16 entries for a 2-bit palette,
        // with those beyond PLTE left black. `colorsUsed` stays 0, which in a BMP means the full
        // table.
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

    // 2-bit pictures are read into packed rows, then widened into the DIB.
    bool widen = depth == 2;
    size_t rowBytes = png_get_rowbytes(p, info);
    std::vector<uint8_t> packed;
    // The zero fill supplies the row padding, and the widening loop ORs its pixels into it.
    bits.assign(size_t(stride) * height, 0);
    rows.resize(height);
    if (widen)
        packed.assign(rowBytes * height, 0);
    for (uint32_t y = 0; y < height; ++y)
        rows[y] = widen ? packed.data() + y * rowBytes : bits.data() + size_t(y) * stride;
    png_read_image(p, rows.data());
    png_destroy_read_struct(&p, &info, nullptr);
    std::fclose(in);
    if (widen)
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x) {
                // Leftmost pixels sit in the highest bits. Pixel 5 is in packed byte 1, shifted
                // down by 4, and goes to the low half of output byte 2.
                unsigned v = (packed[y * rowBytes + x / 4] >> (6 - 2 * (x % 4))) & 3;
                bits[size_t(y) * stride + x / 2] |= uint8_t(v << (x % 2 ? 0 : 4));
            }

    uint8_t header[14 + 40] = {'B', 'M'};
    uint32_t offset = 14 + 40 + entries * 4;
    put32(header + 2, uint32_t(offset + bits.size()));
    put32(header + 10, offset);
    put32(header + 14, 40);
    put32(header + 18, width);
    // A negative height marks the rows as top-down, so they are written in PNG order.
    put32(header + 22, uint32_t(-int32_t(height)));
    header[26] = 1;
    header[28] = uint8_t(bpp);
    put32(header + 46, colorsUsed);
    std::FILE* out = std::fopen(argv[2], "wb");
    if (!out) {
        std::perror(argv[2]);
        return 1;
    }
    // Without a colour table `entries` is 0 and fwrite returns 0, so the comparison still holds.
    bool written = std::fwrite(header, 1, sizeof header, out) == sizeof header &&
                   std::fwrite(table, 4, entries, out) == entries &&
                   std::fwrite(bits.data(), 1, bits.size(), out) == bits.size();
    // fclose comes first in the test so that the file is closed even after a failed write, and so
    // that an error while flushing is noticed. A partial file is then removed.
    if (std::fclose(out) != 0 || !written) {
        std::fprintf(stderr, "png2bmp_libpng: cannot write %s\n", argv[2]);
        std::remove(argv[2]);
        return 1;
    }
    return 0;
}
