#pragma once
#include <cstddef>
#include <cstdint>

#include "media/png_error.h"

// The portable half of the PNG loader: validation of the file bytes, inflating of the image data
// and filling of DIB rows. The Win32 half (png_loader_win.h) finds the resource and makes the
// bitmap. Operations must run in order:
//   Empty --loadPngBytes--> Loaded --inflatePngScanlines--> Decoded
//   Decoded --fillDibRows (any number of times)--> Decoded --releasePngLoader--> Empty
// A failing operation sets `error` and leaves the state as it was.
enum PngState : uint8_t { kPngStateEmpty, kPngStateLoaded, kPngStateDecoded };

// Largest scanline buffer accepted, in bytes (1 GiB). The DIB section filled from it takes as
// much again or more, so a picture above it is refused with PngErrorNoMemory before anything is
// allocated. Pictures are not limited by their pixel count: a header that promises more pixels
// than its image data can fill is refused as damaged data, also before allocating.
constexpr uint64_t kPngMaxScanlineBytes = uint64_t(1) << 30;

struct PngLoader {
    uint32_t width = 0;
    uint32_t height = 0;
    unsigned error = PngErrorNone;
    uint32_t paletteCount = 0;  // PLTE length / 3, 0 without PLTE
    uint8_t colorType = 0;
    uint8_t bitDepth = 0;
    uint8_t interlace = 0;
    // The file's bytes, not owned: they stay where the caller keeps them (the resource memory).
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    size_t cursor = 0;  // start of the chunk being examined
    // Every row of every pass, each a filter byte and the filtered bytes. Owned from
    // inflatePngScanlines on.
    uint8_t* scanlines = nullptr;
    size_t scanlineSize = 0;
    // Offsets of chunk data in `data`; 0 when absent.
    size_t ihdr = 0;
    size_t plte = 0;
    size_t idat = 0;  // the first IDAT chunk (its length field)
    PngState state = kPngStateEmpty;
};

// Validates a PNG file held in data[0, size) and records its header: requires Empty.
bool loadPngBytes(PngLoader* png, const uint8_t* data, size_t size);
// Inflates the image data into the scanline buffer: requires Loaded.
bool inflatePngScanlines(PngLoader* png);
// Frees the scanline buffer and returns the record to Empty.
void releasePngLoader(PngLoader* png);

// Layout of the DIB that the rows are written in: top-down, uncompressed.
struct PngDibFormat {
    int32_t width = 0;
    int32_t height = 0;          // positive; the BITMAPINFOHEADER gets -height
    uint16_t bitsPerPixel = 0;   // 1, 4, 8, 24 or 32
    uint32_t stride = 0;         // bytes per row, a multiple of 4
    uint32_t colorsUsed = 0;     // the header's biClrUsed
    uint32_t tableEntries = 0;   // colour table entries that follow the header
    uint8_t table[256][4] = {};  // blue, green, red, 0
    size_t imageSize() const { return size_t(stride) * size_t(height); }
};

// Bytes of the BITMAPINFO (header then colour table) that describes a format.
constexpr size_t kPngDibInfoMax = 40 + 256 * 4;
// Writes that BITMAPINFO, little-endian as Windows lays it out, and returns its size: header size
// 40, the width, the negated height (rows top-down), 1 plane, the bits per pixel, no compression,
// image size and resolutions 0, colorsUsed, important colours 0.
size_t pngDibInfo(const PngDibFormat& format, uint8_t out[kPngDibInfoMax]);

// Describes the DIB of a decoded picture: requires Decoded.
bool pngDibFormat(PngLoader* png, PngDibFormat* format);
// Undoes the filters and writes every row into bits (format.imageSize() bytes): requires Decoded.
// Fails with PngErrorBadData for a filter type above 4.
bool fillDibRows(PngLoader* png, uint8_t* bits, size_t size);
