#pragma once
#include <cstdint>

// Geometry shared by the PNG decoder and the row filler: pixel sizes and the Adam7 passes.

// The colour types of the header chunk. The field that holds one stays a byte: before the header is
// checked it may hold any value.
enum PngColourType : uint8_t {
    kPngGrey = 0,
    kPngRgb = 2,
    kPngPalette = 3,  // indices into the PLTE chunk
    kPngGreyAlpha = 4,
    kPngRgba = 6,
};

// Bits per pixel of a PNG colour type and bit depth (samples x depth); 0 for an unknown type.
inline unsigned pngBitsPerPixel(uint8_t colorType, uint8_t bitDepth)
{
    switch (colorType) {
    case kPngGrey:
    case kPngPalette: return bitDepth;
    case kPngGreyAlpha: return 2u * bitDepth;
    case kPngRgb: return 3u * bitDepth;
    case kPngRgba: return 4u * bitDepth;
    }
    return 0;
}

// Bytes of one filtered row of `width` pixels, without its filter byte.
inline uint64_t pngRowBytes(uint64_t width, unsigned bitsPerPixel)
{
    return (width * bitsPerPixel + 7) / 8;
}

// One reduced image: the pixels (x0 + i dx, y0 + j dy).
struct PngPass {
    uint32_t width, height;
    uint8_t x0, y0, dx, dy;
};

// The passes of an image, in file order: one for a plain image, seven for Adam7 (some may be
// empty). Returns the count.
inline int pngPasses(uint32_t width, uint32_t height, bool interlaced, PngPass passes[7])
{
    if (!interlaced) {
        passes[0] = {width, height, 0, 0, 1, 1};
        return 1;
    }
    static const uint8_t adam7[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                        {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    for (int p = 0; p < 7; ++p) {
        const uint8_t* a = adam7[p];
        PngPass& pass = passes[p];
        pass.x0 = a[0];
        pass.y0 = a[1];
        pass.dx = a[2];
        pass.dy = a[3];
        pass.width = width > a[0] ? (width - a[0] + a[2] - 1) / a[2] : 0;
        pass.height = height > a[1] ? (height - a[1] + a[3] - 1) / a[3] : 0;
        if (pass.width == 0 || pass.height == 0)
            pass.width = pass.height = 0;
    }
    return 7;
}
