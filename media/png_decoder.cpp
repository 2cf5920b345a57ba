#include "media/png_decoder.h"

#include <cstring>
#include <new>

#include "media/inflate.h"
#include "media/png_layout.h"

namespace {

constexpr uint8_t kSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

uint32_t readBe32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// One chunk as it lies in the file.
struct Chunk {
    size_t start;  // offset of its length field
    size_t data;   // offset of its data
    uint32_t length;
    const uint8_t* type;
};

// A chunk can be read when its 12 bytes of framing and its data all lie inside the file.
bool readChunk(const uint8_t* data, size_t size, size_t at, Chunk* chunk)
{
    if (at > size || size - at < 12)
        return false;
    uint32_t length = readBe32(data + at);
    if (length > size - at - 12)
        return false;
    *chunk = {at, at + 8, length, data + at + 4};
    return true;
}

bool isType(const Chunk& c, const char* name)
{
    return std::memcmp(c.type, name, 4) == 0;
}

size_t nextChunk(const Chunk& c)
{
    return c.data + c.length + 4;
}

bool allowedDepth(uint8_t colorType, uint8_t depth)
{
    switch (colorType) {
    case kPngGrey: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case kPngPalette: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case kPngRgb:
    case kPngGreyAlpha:
    case kPngRgba: return depth == 8 || depth == 16;
    }
    return false;
}

bool fail(PngLoader* png, unsigned error)
{
    png->error = error;
    return false;
}

// Walks the run of IDAT chunks that starts at the first one, for the inflater.
struct IdatRun {
    const PngLoader* png;
    Chunk current;
};

bool nextIdat(void* context, const uint8_t** data, size_t* size)
{
    IdatRun* run = static_cast<IdatRun*>(context);
    Chunk next;
    if (!readChunk(run->png->data, run->png->dataSize, nextChunk(run->current), &next) ||
        !isType(next, "IDAT"))
        return false;
    run->current = next;
    *data = run->png->data + next.data;
    *size = next.length;
    return true;
}

// Total data bytes of the IDAT run, to see whether it can possibly fill the scanline buffer.
uint64_t idatRunBytes(const PngLoader* png, const Chunk& first)
{
    IdatRun run{png, first};
    uint64_t total = first.length;
    const uint8_t* data;
    size_t size;
    while (nextIdat(&run, &data, &size))
        total += size;
    return total;
}

}  // namespace

bool loadPngBytes(PngLoader* png, const uint8_t* data, size_t size)
{
    if (png->state != kPngStateEmpty)
        return fail(png, PngErrorNotEmpty);
    *png = PngLoader{};
    if (!data || size < 16 || std::memcmp(data, kSignature, 8) != 0)
        return fail(png, PngErrorBadData);

    Chunk c;
    if (!readChunk(data, size, 8, &c) || !isType(c, "IHDR") || c.length != 13)
        return fail(png, PngErrorBadData);
    const uint8_t* h = data + c.data;
    uint32_t width = readBe32(h), height = readBe32(h + 4);
    if (width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF)
        return fail(png, PngErrorBadData);

    PngLoader found;
    found.width = width;
    found.height = height;
    found.bitDepth = h[8];
    found.colorType = h[9];
    found.interlace = h[12];
    found.data = data;
    found.dataSize = size;
    found.ihdr = c.data;

    // Every chunk up to the first that cannot be read; IEND does not stop the walk.
    for (size_t at = nextChunk(c); readChunk(data, size, at, &c); at = nextChunk(c)) {
        found.cursor = at;
        if (isType(c, "IHDR") || isType(c, "IEND"))
            continue;
        if (isType(c, "PLTE")) {
            if (!found.plte) {
                found.plte = c.data;
                found.paletteCount = c.length / 3;
            }
            continue;
        }
        if (isType(c, "IDAT")) {
            if (!found.idat)
                found.idat = c.start;
            continue;
        }
        if (c.type[0] >= 'A' && c.type[0] <= 'Z')
            return fail(png, PngErrorUnsupported);
    }
    if (!allowedDepth(found.colorType, found.bitDepth) || h[10] != 0 || h[11] != 0 || h[12] > 1)
        return fail(png, PngErrorUnsupported);

    found.state = kPngStateLoaded;
    *png = found;
    return true;
}

bool inflatePngScanlines(PngLoader* png)
{
    if (png->state != kPngStateLoaded)
        return fail(png, PngErrorOutOfOrder);
    Chunk first;
    if (!png->idat || !readChunk(png->data, png->dataSize, png->idat, &first))
        return fail(png, PngErrorBadData);
    // A palette picture cannot be shown without its palette: treated as damaged.
    if (png->colorType == kPngPalette && png->paletteCount == 0)
        return fail(png, PngErrorBadData);

    // Every row of every pass, a filter byte and its bytes. A row takes less than 2^38 bytes (the
    // width is below 2^31, a pixel at most 8 bytes), and each product is checked against the limit
    // before it is formed, so nothing here overflows.
    unsigned bpp = pngBitsPerPixel(png->colorType, png->bitDepth);
    PngPass passes[7];
    int count = pngPasses(png->width, png->height, png->interlace == 1, passes);
    uint64_t total = 0;
    for (int p = 0; p < count; ++p) {
        if (!passes[p].width)
            continue;
        uint64_t row = 1 + pngRowBytes(passes[p].width, bpp);
        if (row > kPngMaxScanlineBytes / passes[p].height)
            return fail(png, PngErrorNoMemory);
        total += row * passes[p].height;
        if (total > kPngMaxScanlineBytes)
            return fail(png, PngErrorNoMemory);
    }
    // Deflate turns one input bit into at most 258 / 2 bytes, so a run this short cannot fill the
    // buffer; refusing it here spares allocating for a header that lies about its size.
    if (total > (idatRunBytes(png, first) + 1) * 1032)
        return fail(png, PngErrorBadData);

    uint8_t* buffer = new (std::nothrow) uint8_t[size_t(total)];
    if (!buffer)
        return fail(png, PngErrorNoMemory);
    IdatRun run{png, first};
    InflateSource source{png->data + first.data, first.length, nextIdat, &run};
    // Every failure, including data that runs short or too long for the picture, is damaged data.
    if (inflateZlib(source, buffer, size_t(total)) != kInflateOk) {
        delete[] buffer;
        return fail(png, PngErrorBadData);
    }
    png->scanlines = buffer;
    png->scanlineSize = size_t(total);
    png->state = kPngStateDecoded;
    return true;
}

void releasePngLoader(PngLoader* png)
{
    delete[] png->scanlines;
    *png = PngLoader{};
}
