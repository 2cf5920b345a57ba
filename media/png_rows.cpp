// Filling DIB rows from the decoded scanlines: undoing the filters a row at a time, converting
// each row to the DIB's pixel format and placing Adam7 passes.

#include <cstring>
#include <new>

#include "media/png_decoder.h"
#include "media/png_layout.h"

namespace {

unsigned dibBitsPerPixel(uint8_t colorType, uint8_t depth) {
  switch (colorType) {
    case 0: case 3: return depth == 2 ? 4 : depth == 16 ? 8 : depth;
    case 2: return 24;
    case 4: return 8;
    case 6: return 32;
  }
  return 0;
}

// --- Filters ---------------------------------------------------------------------------------
// Each undoes one row: cur = raw + prediction, where the left neighbour is bpp bytes back in cur
// and prev is the unfiltered row above (zeros above the first row).

// The filters that look left carry the left pixel (and for Paeth the upper left one) in locals
// from one pixel to the next, instead of reading back what was just stored: that reload would put
// a store-to-load delay on every step of the dependency chain. n is a whole number of pixels.

template <unsigned Bpp>
void undoSubFixed(uint8_t* cur, const uint8_t* raw, size_t n) {
  uint8_t left[Bpp] = {};
  for (size_t i = 0; i < n; i += Bpp)
    for (unsigned k = 0; k < Bpp; ++k) cur[i + k] = left[k] = uint8_t(raw[i + k] + left[k]);
}

void undoUp(uint8_t* cur, const uint8_t* raw, const uint8_t* prev, size_t n) {
  for (size_t i = 0; i < n; ++i) cur[i] = uint8_t(raw[i] + prev[i]);
}

template <unsigned Bpp>
void undoAverageFixed(uint8_t* cur, const uint8_t* raw, const uint8_t* prev, size_t n) {
  unsigned left[Bpp] = {};
  for (size_t i = 0; i < n; i += Bpp)
    for (unsigned k = 0; k < Bpp; ++k) cur[i + k] = uint8_t(left[k] = uint8_t(raw[i + k] + ((left[k] + prev[i + k]) >> 1)));
}

// The Paeth predictor without branches: the compiler turns both choices into conditional moves.
inline int paeth(int a, int b, int c) {
  int pa = b - c, pb = a - c;
  int pc = pa + pb;
  pa = pa < 0 ? -pa : pa;
  pb = pb < 0 ? -pb : pb;
  pc = pc < 0 ? -pc : pc;
  int pred = pb < pa ? b : a;
  int best = pb < pa ? pb : pa;
  return pc < best ? c : pred;
}

template <unsigned Bpp>
void undoPaethFixed(uint8_t* cur, const uint8_t* raw, const uint8_t* prev, size_t n) {
  int left[Bpp] = {}, upLeft[Bpp] = {};
  for (size_t i = 0; i < n; i += Bpp)
    for (unsigned k = 0; k < Bpp; ++k) {
      int up = prev[i + k];
      left[k] = uint8_t(raw[i + k] + paeth(left[k], up, upLeft[k]));
      upLeft[k] = up;
      cur[i + k] = uint8_t(left[k]);
    }
}

// Compiled once per pixel size, so that the left neighbour is a constant distance away.
template <unsigned Bpp>
bool undoFilterFixed(uint8_t type, uint8_t* cur, const uint8_t* raw, const uint8_t* prev, size_t n) {
  switch (type) {
    case 0: std::memcpy(cur, raw, n); return true;
    case 1: undoSubFixed<Bpp>(cur, raw, n); return true;
    case 2: undoUp(cur, raw, prev, n); return true;
    case 3: undoAverageFixed<Bpp>(cur, raw, prev, n); return true;
    case 4: undoPaethFixed<Bpp>(cur, raw, prev, n); return true;
  }
  return false;
}

bool undoFilter(uint8_t type, uint8_t* cur, const uint8_t* raw, const uint8_t* prev, size_t n,
                unsigned bpp) {
  switch (bpp) {
    case 1: return undoFilterFixed<1>(type, cur, raw, prev, n);
    case 2: return undoFilterFixed<2>(type, cur, raw, prev, n);
    case 3: return undoFilterFixed<3>(type, cur, raw, prev, n);
    case 4: return undoFilterFixed<4>(type, cur, raw, prev, n);
    case 6: return undoFilterFixed<6>(type, cur, raw, prev, n);
  }
  return undoFilterFixed<8>(type, cur, raw, prev, n);
}

// --- Pixel conversion ------------------------------------------------------------------------
// From an unfiltered row of `width` pixels to the DIB's packed pixels.

void widen2To4(uint8_t* dst, const uint8_t* src, uint32_t width) {
  // Four 2-bit samples abcd become the two bytes 0a0b 0c0d.
  for (uint32_t i = 0; i < width; i += 2) {
    uint8_t s = src[i >> 2];
    unsigned shift = (i & 2) ? 0 : 4;  // samples 0-1 in the high nibble of the source byte
    uint8_t pair = uint8_t(s >> shift);
    dst[i >> 1] = uint8_t(((pair >> 2) & 3) << 4 | (pair & 3));
  }
}

void takeEveryNth(uint8_t* dst, const uint8_t* src, uint32_t width, unsigned step) {
  for (uint32_t i = 0; i < width; ++i) dst[i] = src[size_t(i) * step];
}

void rgbToBgr(uint8_t* dst, const uint8_t* src, uint32_t width) {
  for (uint32_t i = 0; i < width; ++i, src += 3, dst += 3) {
    dst[0] = src[2];
    dst[1] = src[1];
    dst[2] = src[0];
  }
}

void rgb16ToBgr(uint8_t* dst, const uint8_t* src, uint32_t width) {
  for (uint32_t i = 0; i < width; ++i, src += 6, dst += 3) {
    dst[0] = src[4];
    dst[1] = src[2];
    dst[2] = src[0];
  }
}

void rgbaToBgra(uint8_t* dst, const uint8_t* src, uint32_t width) {
  for (uint32_t i = 0; i < width; ++i, src += 4, dst += 4) {
    uint32_t v;
    std::memcpy(&v, src, 4);
    // Bytes R G B A in memory: exchange the first and third.
    v = (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
    std::memcpy(dst, &v, 4);
  }
}

void rgba16ToBgra(uint8_t* dst, const uint8_t* src, uint32_t width) {
  for (uint32_t i = 0; i < width; ++i, src += 8, dst += 4) {
    dst[0] = src[4];
    dst[1] = src[2];
    dst[2] = src[0];
    dst[3] = src[6];
  }
}

void convertRow(const PngLoader* png, uint8_t* dst, const uint8_t* src, uint32_t width) {
  uint8_t type = png->colorType, depth = png->bitDepth;
  switch (type) {
    case 0:
    case 3:
      if (depth == 2) return widen2To4(dst, src, width);
      if (depth == 16) return takeEveryNth(dst, src, width, 2);
      std::memcpy(dst, src, size_t(pngRowBytes(width, depth)));
      return;
    case 2: return depth == 8 ? rgbToBgr(dst, src, width) : rgb16ToBgr(dst, src, width);
    case 4: return takeEveryNth(dst, src, width, depth == 8 ? 2 : 4);
    case 6: return depth == 8 ? rgbaToBgra(dst, src, width) : rgba16ToBgra(dst, src, width);
  }
}

// Places the converted pixels of one reduced row at their positions in a DIB row.
void placePass(uint8_t* row, const uint8_t* pixels, const PngPass& pass, unsigned dibBpp) {
  uint32_t n = pass.width;
  if (dibBpp == 1) {
    for (uint32_t i = 0; i < n; ++i) {
      unsigned bit = (pixels[i >> 3] >> (7 - (i & 7))) & 1;
      size_t x = pass.x0 + size_t(i) * pass.dx;
      row[x >> 3] |= uint8_t(bit << (7 - (x & 7)));
    }
    return;
  }
  if (dibBpp == 4) {
    for (uint32_t i = 0; i < n; ++i) {
      unsigned v = (pixels[i >> 1] >> ((i & 1) ? 0 : 4)) & 15;
      size_t x = pass.x0 + size_t(i) * pass.dx;
      row[x >> 1] |= uint8_t(v << ((x & 1) ? 0 : 4));
    }
    return;
  }
  unsigned bytes = dibBpp / 8;
  for (uint32_t i = 0; i < n; ++i)
    std::memcpy(row + (pass.x0 + size_t(i) * pass.dx) * bytes, pixels + size_t(i) * bytes, bytes);
}

bool fail(PngLoader* png, unsigned error) {
  png->error = error;
  return false;
}

}  // namespace

bool pngDibFormat(PngLoader* png, PngDibFormat* format) {
  if (png->state != PngState::Decoded) return fail(png, PngErrorOutOfOrder);
  PngDibFormat f;
  f.width = int32_t(png->width);
  f.height = int32_t(png->height);
  f.bitsPerPixel = uint16_t(dibBitsPerPixel(png->colorType, png->bitDepth));
  f.stride = uint32_t((uint64_t(png->width) * f.bitsPerPixel + 31) / 32 * 4);
  if (png->colorType == 0 || png->colorType == 4) {
    unsigned n = png->bitDepth >= 8 ? 256 : 1u << png->bitDepth;
    for (unsigned i = 0; i < n; ++i) {
      uint8_t v = uint8_t(i * 255 / (n - 1));
      f.table[i][0] = f.table[i][1] = f.table[i][2] = v;
    }
    f.tableEntries = f.colorsUsed = n;
  } else if (png->colorType == 3) {
    // colorsUsed 0: the table has the full 2^bpp entries; those past the palette stay black.
    f.tableEntries = 1u << f.bitsPerPixel;
    const uint8_t* plte = png->data + png->plte;
    uint32_t count = png->paletteCount < f.tableEntries ? png->paletteCount : f.tableEntries;
    for (uint32_t i = 0; i < count; ++i) {
      f.table[i][0] = plte[3 * i + 2];
      f.table[i][1] = plte[3 * i + 1];
      f.table[i][2] = plte[3 * i];
    }
  }
  *format = f;
  return true;
}

size_t pngDibInfo(const PngDibFormat& f, uint8_t out[kPngDibInfoMax]) {
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = uint8_t(v >> (8 * i));
  };
  std::memset(out, 0, 40);
  put32(0, 40);
  put32(4, uint32_t(f.width));
  put32(8, uint32_t(-f.height));
  out[12] = 1;
  out[14] = uint8_t(f.bitsPerPixel);
  put32(32, f.colorsUsed);
  std::memcpy(out + 40, f.table, size_t(f.tableEntries) * 4);
  return 40 + size_t(f.tableEntries) * 4;
}

bool fillDibRows(PngLoader* png, uint8_t* bits, size_t size) {
  PngDibFormat f;
  if (!pngDibFormat(png, &f)) return false;
  if (size < f.imageSize()) return fail(png, PngErrorNoBitmap);
  unsigned bpp = pngBitsPerPixel(png->colorType, png->bitDepth);
  unsigned filterBpp = bpp >= 8 ? bpp / 8 : 1;
  bool interlaced = png->interlace == 1;
  // Without conversion (grey and palette of 1, 4 and 8 bits) a plain image is unfiltered straight
  // into the DIB, against the DIB row above.
  bool direct = !interlaced && (png->colorType == 0 || png->colorType == 3) && png->bitDepth != 2 &&
                png->bitDepth != 16;

  size_t maxRow = size_t(pngRowBytes(png->width, bpp));
  // Current and previous unfiltered rows, then one converted row for the passes.
  uint8_t* work = new (std::nothrow) uint8_t[2 * maxRow + f.stride + 16];
  if (!work) return fail(png, PngErrorNoMemory);
  uint8_t* cur = work;
  uint8_t* prev = work + maxRow;
  uint8_t* converted = work + 2 * maxRow;

  if (interlaced) std::memset(bits, 0, f.imageSize());
  PngPass passes[7];
  int count = pngPasses(png->width, png->height, interlaced, passes);
  const uint8_t* scan = png->scanlines;
  bool ok = true;
  for (int p = 0; p < count && ok; ++p) {
    const PngPass& pass = passes[p];
    if (pass.width == 0) continue;
    size_t n = size_t(pngRowBytes(pass.width, bpp));
    std::memset(prev, 0, n);
    const uint8_t* above = prev;
    for (uint32_t y = 0; y < pass.height; ++y, scan += 1 + n) {
      uint8_t* row = bits + size_t(pass.y0 + size_t(y) * pass.dy) * f.stride;
      if (direct) {
        if (!undoFilter(scan[0], row, scan + 1, above, n, filterBpp)) {
          ok = false;
          break;
        }
        std::memset(row + n, 0, f.stride - n);
        above = row;
        continue;
      }
      if (!undoFilter(scan[0], cur, scan + 1, prev, n, filterBpp)) {
        ok = false;
        break;
      }
      if (interlaced) {
        convertRow(png, converted, cur, pass.width);
        placePass(row, converted, pass, f.bitsPerPixel);
      } else {
        size_t used = size_t(pngRowBytes(pass.width, f.bitsPerPixel));
        convertRow(png, row, cur, pass.width);
        std::memset(row + used, 0, f.stride - used);
      }
      uint8_t* t = prev;
      prev = cur;
      cur = t;
    }
  }
  delete[] work;
  // A filter type above 4 can only come from damaged image data.
  return ok ? true : fail(png, PngErrorBadData);
}
