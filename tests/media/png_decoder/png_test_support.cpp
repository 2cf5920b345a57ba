/*
 * Gives the decoder tests both sides of a comparison: PNG bytes go through our decoder into a DIB,
 * or through libpng into BGRA words, and single DIB pixels are read back in that same word layout
 * so the two can be compared with ==. The input bytes come from disk, from libpng's writer, or
 * from chunks joined by hand, where header and data need not agree. The functions share no state.
 */
#include "png_test_support.h"

#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "tests/support/libpng_reader.h"

// A file that cannot be opened yields an empty vector, not an error, so a wrong path shows up
// later as a failed decode.
std::vector<uint8_t> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

DibResult decodeToDib(const std::vector<uint8_t>& file)
{
    DibResult r;
    PngLoader png;
    if (!loadPngBytes(&png, file.data(), file.size())) {
        r.stage = "load";
        r.error = png.error;
        return r;
    }
    // The || keeps pngDibFormat from running after a failed inflate; a failure of either is
    // reported as "decode".
    if (!inflatePngScanlines(&png) || !pngDibFormat(&png, &r.format)) {
        r.stage = "decode";
        r.error = png.error;
        releasePngLoader(&png);
        return r;
    }
    // A byte that fillDibRows leaves unwritten stays 0xCC instead of a zero that could pass for
    // black.
    r.bits.assign(r.format.imageSize(), 0xCC);
    if (!fillDibRows(&png, r.bits.data(), r.bits.size())) {
        r.stage = "fill";
        r.error = png.error;
    }
    releasePngLoader(&png);
    return r;
}

uint32_t dibColour(const DibResult& dib, uint32_t x, uint32_t y)
{
    const PngDibFormat& f = dib.format;
    const uint8_t* row = dib.bits.data() + size_t(y) * f.stride;
    unsigned index;
    switch (f.bitsPerPixel) {
    // The leftmost pixel sits in the highest bit: x = 10 reads byte 1, shifted right by 5.
    case 1: index = (row[x / 8] >> (7 - x % 8)) & 1; break;
    case 4: index = (row[x / 2] >> (x % 2 ? 0 : 4)) & 15; break;
    case 8: index = row[x]; break;
    case 24: {
        const uint8_t* p = row + 3 * x;
        return p[0] | p[1] << 8 | p[2] << 16 | 0xFFu << 24;
    }
    default: {
        const uint8_t* p = row + 4 * x;
        // The cast is needed because p[3] promotes to int, which an alpha of 128 or more shifted
        // by 24 would overflow.
        return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
    }
    }
    // The marker's top byte is 0xDE while table colours get 0xFF, so the two differ unless the
    // caller masks alpha off.
    if (index >= f.tableEntries)
        return 0xDEADBEEF;
    const uint8_t* e = f.table[index];
    return e[0] | e[1] << 8 | e[2] << 16 | 0xFFu << 24;
}

namespace {
void writeToMemory(png_structp p, png_bytep data, png_size_t n)
{
    auto* v = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
    v->insert(v->end(), data, data + n);
}
// With a null flush callback libpng would fall back to its own, which treats the io pointer as a
// FILE*.
void flushNothing(png_structp) {}
}  // namespace

bool decodeWithLibpng(const std::vector<uint8_t>& file, Reference* out)
{
    std::vector<uint8_t> image;
    std::vector<png_bytep> rows;
    size_t channels = 0;
    auto transform = [](png_structp p, png_infop info) {
        int type = png_get_color_type(p, info);
        if (png_get_bit_depth(p, info) == 16)
            png_set_strip_16(p);
        if (type == PNG_COLOR_TYPE_PALETTE)
            png_set_palette_to_rgb(p);
        if (type == PNG_COLOR_TYPE_GRAY)
            png_set_expand_gray_1_2_4_to_8(p);
        if (type == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_strip_alpha(p);
        if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_gray_to_rgb(p);
        png_set_bgr(p);
    };
    // Runs after the conversions are settled, so channels and row size describe the converted
    // pixels. The image is sized before row pointers are taken, since a later resize could move
    // it.
    auto intoImage = [&](png_structp p, png_infop info) {
        out->width = png_get_image_width(p, info);
        out->height = png_get_image_height(p, info);
        channels = png_get_channels(p, info);
        size_t rowBytes = png_get_rowbytes(p, info);
        image.resize(rowBytes * out->height);
        for (uint32_t y = 0; y < out->height; ++y)
            rows.push_back(image.data() + y * rowBytes);
        return rows.data();
    };
    // On failure out may already hold the width and height, while its pixels are untouched.
    if (!readPngWithLibpng(file.data(), file.size(), LibpngChecks::kAll, transform, intoImage))
        return false;
    out->pixels.resize(size_t(out->width) * out->height);
    for (uint32_t y = 0; y < out->height; ++y)
        for (uint32_t x = 0; x < out->width; ++x) {
            const uint8_t* px = rows[y] + x * channels;
            // A fourth channel comes from RGBA or from a palette with transparency; otherwise the
            // pixel is opaque, so bytes 1, 2, 3 become 0xFF030201.
            uint32_t alpha = channels == 4 ? px[3] : 0xFF;
            out->pixels[size_t(y) * out->width + x] =
                px[0] | px[1] << 8 | px[2] << 16 | alpha << 24;
        }
    return true;
}

// Needs at least height rows, each of full packed length, even when interlaced: png_write_image
// picks the pixels of each pass itself. A libpng error returns an empty vector.
std::vector<uint8_t> encodePng(const PngPicture& picture)
{
    std::vector<uint8_t> file;
    png_structp p = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(p);
    if (setjmp(png_jmpbuf(p))) {
        png_destroy_write_struct(&p, &info);
        return {};
    }
    png_set_write_fn(p, &file, writeToMemory, flushNothing);
    png_set_IHDR(p, info, picture.width, picture.height, picture.bitDepth, picture.colorType,
                 picture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    // Adding to i, rather than subtracting from size(), keeps an empty palette from wrapping
    // around. Leftover bytes are dropped: 7 bytes give two entries.
    for (size_t i = 0; i + 2 < picture.palette.size(); i += 3)
        palette.push_back({picture.palette[i], picture.palette[i + 1], picture.palette[i + 2]});
    if (!palette.empty())
        png_set_PLTE(p, info, palette.data(), int(palette.size()));
    png_text text{};
    char key[] = "Comment", value[] = "a text chunk the decoder skips";
    if (picture.withText) {
        text.compression = PNG_TEXT_COMPRESSION_NONE;
        text.key = key;
        text.text = value;
        png_set_text(p, info, &text, 1);
    }
    png_byte alphas[1] = {0};
    png_color_16 transparent{};
    // One call serves several colour types: palette pictures get alpha 0 for entry 0, grey and RGB
    // ones get colour 0 as the transparent one.
    if (picture.withTransparency)
        png_set_tRNS(p, info, alphas, 1, &transparent);
    png_write_info(p, info);
    std::vector<png_bytep> rows;
    for (auto& r : picture.rows)
        rows.push_back(const_cast<png_bytep>(r.data()));
    png_write_image(p, rows.data());
    png_write_end(p, info);
    png_destroy_write_struct(&p, &info);
    return file;
}

std::vector<uint8_t> ihdrData(uint32_t width, uint32_t height, uint8_t depth, uint8_t colorType,
                              uint8_t interlace)
{
    // Numbers are stored high byte first, so a height of 1 << 28 becomes 10 00 00 00 in hex.
    // Nothing is range-checked, which lets tests claim impossible sizes.
    return {uint8_t(width >> 24),
            uint8_t(width >> 16),
            uint8_t(width >> 8),
            uint8_t(width),
            uint8_t(height >> 24),
            uint8_t(height >> 16),
            uint8_t(height >> 8),
            uint8_t(height),
            depth,
            colorType,
            0,
            0,
            interlace};
}

std::vector<uint8_t> buildPng(const std::vector<RawChunk>& chunks)
{
    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    for (auto& c : chunks) {
        uint32_t n = uint32_t(c.data.size());
        // The length counts the data alone, not type or checksum: 13 bytes of IHDR data give 00 00
        // 00 0D.
        uint8_t length[4] = {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)};
        file.insert(file.end(), length, length + 4);
        file.insert(file.end(), c.type.begin(), c.type.end());
        file.insert(file.end(), c.data.begin(), c.data.end());
        uLong crc = crc32(0, reinterpret_cast<const Bytef*>(c.type.data()), uInt(c.type.size()));
        crc = crc32(crc, c.data.data(), uInt(c.data.size()));
        uint8_t check[4] = {uint8_t(crc >> 24), uint8_t(crc >> 16), uint8_t(crc >> 8),
                            uint8_t(crc)};
        file.insert(file.end(), check, check + 4);
    }
    return file;
}

std::vector<uint8_t> zlibOf(const std::vector<uint8_t>& bytes)
{
    uLongf size = compressBound(uLong(bytes.size()));
    std::vector<uint8_t> out(size);
    // On entry size is the capacity, large enough for the worst case; on return it is the length
    // written, to which the buffer is then cut.
    compress2(out.data(), &size, bytes.data(), uLong(bytes.size()), 9);
    out.resize(size);
    return out;
}
