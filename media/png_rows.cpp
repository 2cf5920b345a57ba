// Filling DIB rows from the decoded scanlines: undoing the filters a row at a time straight into
// the DIB's pixel format, and placing Adam7 passes.

#include <cstddef>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "media/png_decoder.h"
#include "media/png_layout.h"

namespace {

unsigned dibBitsPerPixel(uint8_t colorType, uint8_t depth)
{
    switch (colorType) {
    case kPngGrey:
    case kPngPalette: return depth == 2 ? 4 : depth == 16 ? 8 : depth;
    case kPngRgb: return 24;
    case kPngGreyAlpha: return 8;
    case kPngRgba: return 32;
    }
    return 0;
}

// --- Filters ---------------------------------------------------------------------------------
// PNG filters work on each byte position of a pixel separately: a byte is predicted from the same
// byte of the pixel to its left, above, and above-left. The DIB keeps some of those bytes in
// another order (B, G, R) and drops others (low bytes of 16-bit samples, grey alpha), so the rows
// are unfiltered lane by lane straight into DIB order: a lane map names, for each byte of a DIB
// pixel, the byte of the PNG pixel it comes from. The row above is then the DIB row above, and
// dropped bytes are never computed. Grey and palette pictures of fewer than 8 bits are unfiltered
// byte by byte (the filters see whole bytes there).

template <unsigned Src, unsigned Dst, unsigned L0, unsigned L1 = 0, unsigned L2 = 0,
          unsigned L3 = 0>
struct Lanes {
    static constexpr unsigned src = Src;  // bytes of a PNG pixel
    static constexpr unsigned dst = Dst;  // bytes of a DIB pixel
    static constexpr unsigned lane(unsigned k)
    {
        return k == 0 ? L0 : k == 1 ? L1 : k == 2 ? L2 : L3;
    }
};
using CopyBytes = Lanes<1, 1, 0>;    // grey and palette, 1 to 8 bits
using FirstOfTwo = Lanes<2, 1, 0>;   // grey 16 (high byte), grey alpha 8 (grey)
using FirstOfFour = Lanes<4, 1, 0>;  // grey alpha 16
using Rgb8 = Lanes<3, 3, 2, 1, 0>;
using Rgb16 = Lanes<6, 3, 4, 2, 0>;
using Rgba8 = Lanes<4, 4, 2, 1, 0, 3>;
using Rgba16 = Lanes<8, 4, 4, 2, 0, 6>;

// The Paeth predictor without branches: the compiler turns both choices into conditional moves.
inline int paeth(int a, int b, int c)
{
    int pa = b - c, pb = a - c;
    int pc = pa + pb;
    pa = pa < 0 ? -pa : pa;
    pb = pb < 0 ? -pb : pb;
    pc = pc < 0 ? -pc : pc;
    int pred = pb < pa ? b : a;
    int best = pb < pa ? pb : pa;
    return pc < best ? c : pred;
}

// Rows unfiltered together (see undoWave below): the DIB rows from out on, the filtered rows from
// raw on.
struct WaveRows {
    uint8_t* out;
    size_t outStride;
    const uint8_t* raw;  // the first row's filtered pixels
    size_t rawStride;
    const uint8_t* prev;  // the DIB row above the first row
    size_t count;         // pixels in a row
};
// Rows unfiltered together at most: two registers of four rows each. Paeth rows go about a fifth
// faster in groups of eight than of four; Average rows about the same.
constexpr size_t kWaveRows = 8;

// RGB and RGBA rows are unfiltered with SSE2 (part of every x86-64 processor): the channels of
// a pixel are computed together in 16-bit lanes, one pixel after the other, which takes a third
// (a quarter) of the scalar instructions on the chain that carries the left pixel. An 8-bit pixel
// is loaded as one 32-bit word, R and B exchanged into DIB order there; a 16-bit one as 64 bits,
// its high bytes kept and put into DIB order with a word shuffle. The last pixel of an RGB row is
// loaded (and stored) with its own length, so that nothing outside the row is read from the
// scanlines or written to the DIB.
#if defined(__SSE2__)
template <class L>
constexpr bool simdPixelLanes(unsigned sample)  // sample: bytes per sample
{
    return L::src == L::dst * sample && L::lane(0) == 2 * sample && L::lane(1) == sample &&
           L::lane(2) == 0 && (L::dst == 3 || (L::dst == 4 && L::lane(3) == 3 * sample));
}
template <class L>
constexpr bool kSimdPixels = simdPixelLanes<L>(1) || simdPixelLanes<L>(2);

template <unsigned D>
inline uint32_t loadPixel(const uint8_t* p, bool last)
{
    uint32_t v = 0;
    if (D == 3 && last)
        std::memcpy(&v, p, 3);
    else
        std::memcpy(&v, p, 4);
    return v;
}
template <unsigned D>
inline void storePixel(uint8_t* p, uint32_t v, bool last)
{
    if (D == 3 && last)
        std::memcpy(p, &v, 3);
    else
        std::memcpy(p, &v, 4);
}
// R, G, B (, A) as the file has them, little-endian in v, to B, G, R (, A).
inline uint32_t toDibOrder(uint32_t v)
{
    return (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
}
inline __m128i widen(uint32_t v)
{
    return _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(v)), _mm_setzero_si128());
}
// A pixel of the file in DIB order, in 16-bit lanes.
template <class L>
inline __m128i loadFilePixel(const uint8_t* p, bool last)
{
    constexpr unsigned S = L::src;
    if constexpr (S == L::dst) {
        return widen(toDibOrder(loadPixel<S>(p, last)));
    } else {
        uint64_t v = 0;
        if (S == 6 && last)
            std::memcpy(&v, p, 6);
        else
            std::memcpy(&v, p, 8);
        __m128i w = _mm_and_si128(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&v)),
                                  _mm_set1_epi16(0xFF));  // R, G, B, A
        return _mm_shufflelo_epi16(w, _MM_SHUFFLE(3, 0, 1, 2));
    }
}
inline uint32_t narrow(__m128i v)
{
    return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(v, v)));
}
inline __m128i abs16(__m128i v)
{
    return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v));
}
inline __m128i select16(__m128i mask, __m128i yes, __m128i no)
{
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

template <class L>
bool undoPaethSimd(uint8_t* out, const uint8_t* raw, const uint8_t* prev, size_t count)
{
    constexpr unsigned S = L::src, D = L::dst;
    const __m128i low = _mm_set1_epi16(0xFF);
    __m128i a = _mm_setzero_si128(), c = a;
    for (size_t x = 0; x < count; ++x, raw += S, out += D, prev += D) {
        bool last = x + 1 == count;
        __m128i r = loadFilePixel<L>(raw, last);
        __m128i b = widen(loadPixel<D>(prev, last));
        // The same choice as paeth() above, lane by lane.
        __m128i bc = _mm_sub_epi16(b, c), ac = _mm_sub_epi16(a, c);
        __m128i pa = abs16(bc), pb = abs16(ac), pc = abs16(_mm_add_epi16(bc, ac));
        __m128i pred = select16(_mm_cmplt_epi16(pb, pa), b, a);
        __m128i best = _mm_min_epi16(pa, pb);
        pred = select16(_mm_cmplt_epi16(pc, best), c, pred);
        a = _mm_and_si128(_mm_add_epi16(r, pred), low);
        c = b;
        storePixel<D>(out, narrow(a), last);
    }
    return true;
}

template <class L>
bool undoAverageSimd(uint8_t* out, const uint8_t* raw, const uint8_t* prev, size_t count)
{
    constexpr unsigned S = L::src, D = L::dst;
    const __m128i low = _mm_set1_epi16(0xFF);
    __m128i a = _mm_setzero_si128();
    for (size_t x = 0; x < count; ++x, raw += S, out += D, prev += D) {
        bool last = x + 1 == count;
        __m128i r = loadFilePixel<L>(raw, last);
        __m128i b = widen(loadPixel<D>(prev, last));
        a = _mm_and_si128(_mm_add_epi16(r, _mm_srli_epi16(_mm_add_epi16(a, b), 1)), low);
        storePixel<D>(out, narrow(a), last);
    }
    return true;
}

// Layouts of one DIB byte per pixel taken from the first byte of the PNG pixel (grey, palette,
// the high byte of grey 16, the grey of grey alpha): None, Sub and Up need no chain from pixel to
// pixel there, or only a byte-wise running sum, and are done 16 pixels at a time. firstBytes
// gathers those 16 bytes from 16 * S bytes of the row; callers leave the last pixels (fewer than
// 16) to the scalar loop, so that nothing past the row is read.
template <class L>
constexpr bool kSimdFirstByte = L::dst == 1 && L::lane(0) == 0 &&
                                (L::src == 1 || L::src == 2 || L::src == 4);

template <unsigned S>
inline __m128i firstBytes(const uint8_t* raw)
{
    auto load = [raw](unsigned i) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(raw + 16 * i));
    };
    if constexpr (S == 1) {
        return load(0);
    } else if constexpr (S == 2) {
        const __m128i low = _mm_set1_epi16(0xFF);
        return _mm_packus_epi16(_mm_and_si128(load(0), low), _mm_and_si128(load(1), low));
    } else {
        const __m128i low = _mm_set1_epi32(0xFF);
        __m128i w0 = _mm_packs_epi32(_mm_and_si128(load(0), low), _mm_and_si128(load(1), low));
        __m128i w1 = _mm_packs_epi32(_mm_and_si128(load(2), low), _mm_and_si128(load(3), low));
        return _mm_packus_epi16(w0, w1);
    }
}

inline void store16(uint8_t* p, __m128i v)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// The following return how many pixels they did: all but the last count % 16, or all for None
// with one-byte pixels, which is a plain copy.
template <unsigned S>
size_t undoNoneFirstByte(uint8_t* out, const uint8_t* raw, size_t count)
{
    if constexpr (S == 1) {
        std::memcpy(out, raw, count);
        return count;
    }
    size_t x = 0;
    for (; x + 16 <= count; x += 16)
        store16(out + x, firstBytes<S>(raw + S * x));
    return x;
}

template <unsigned S>
size_t undoUpFirstByte(uint8_t* out, const uint8_t* raw, const uint8_t* prev, size_t count)
{
    size_t x = 0;
    for (; x + 16 <= count; x += 16) {
        __m128i up = _mm_loadu_si128(reinterpret_cast<const __m128i*>(prev + x));
        store16(out + x, _mm_add_epi8(firstBytes<S>(raw + S * x), up));
    }
    return x;
}

// Sub is a running sum of the bytes: within a block of 16 it takes four shifted adds, and the
// sum so far enters as the last byte of the block before, copied to all 16 bytes. That copy is
// made from the block's own sums, so the only step from one block to the next is one add.
template <unsigned S>
size_t undoSubFirstByte(uint8_t* out, const uint8_t* raw, size_t count)
{
    __m128i carry = _mm_setzero_si128();
    size_t x = 0;
    for (; x + 16 <= count; x += 16) {
        __m128i v = firstBytes<S>(raw + S * x);
        v = _mm_add_epi8(v, _mm_slli_si128(v, 1));
        v = _mm_add_epi8(v, _mm_slli_si128(v, 2));
        v = _mm_add_epi8(v, _mm_slli_si128(v, 4));
        v = _mm_add_epi8(v, _mm_slli_si128(v, 8));
        __m128i last = _mm_shufflehi_epi16(_mm_unpackhi_epi8(v, v), 0xFF);
        last = _mm_shuffle_epi32(last, 0xFF);
        store16(out + x, _mm_add_epi8(v, carry));
        carry = _mm_add_epi8(carry, last);
    }
    return x;
}

// Several rows of one filter, Paeth or Average, are unfiltered together as a
// wavefront: each row runs one pixel behind the row above it, so that when row
// i computes pixel x - i, row i - 1 has just computed pixel x - i + 1, and the
// pixels row i needs from above (x - i, x - i - 1) are in registers. A register
// holds four rows, row 4k + j's pixel in its 32-bit word j, the pixel's bytes
// in DIB order; the up pixels are the register's previous value moved up a
// word, with the DIB row above (or the register before) coming in at the
// bottom. The filters are worked out on bytes, 16 at a time. The registers'
// chains of left pixels are independent within a step, so a step's latency
// covers G pixels instead of one. Pixels left of a row's first pixel enter as
// zeros (and stay zero through both filters); pixels past a row's end are
// computed from zeros but never stored, and feed only other pixels past the
// end. The outer steps check every pixel position; the steps in between, where
// every row is inside its picture and before its last pixel, do not.

// The rows of a wavefront, each shifted left by its lag: at step s, raw[i] + s
// * D is row i's pixel s - i. In registers, unlike WaveRows, which the stores
// into the DIB might alias.
template <unsigned D, unsigned G>
struct WaveCursor {
    const uint8_t* prev;
    const uint8_t* raw[G];
    uint8_t* out[G];
    size_t count;

    explicit WaveCursor(const WaveRows& w) : prev(w.prev), count(w.count)
    {
        // Rows after the first start inside the row above them.
        for (unsigned i = 0; i < G; ++i) {
            raw[i] = w.raw + i * (w.rawStride - D);
            out[i] = w.out + i * (w.outStride - D);
        }
    }
};

// Pixel x of a row, found at step s; zero outside the row when Checked.
template <unsigned D, bool Checked>
inline uint32_t waveLoad(const uint8_t* row, ptrdiff_t s, ptrdiff_t x, size_t count)
{
    if (Checked && (x < 0 || size_t(x) >= count))
        return 0;
    return loadPixel<D>(row + size_t(s) * D, Checked && size_t(x) + 1 == count);
}

template <unsigned D, bool Checked>
inline void waveStore(uint8_t* row, ptrdiff_t s, ptrdiff_t x, size_t count, uint32_t v)
{
    if (Checked && (x < 0 || size_t(x) >= count))
        return;
    storePixel<D>(row + size_t(s) * D, v, Checked && size_t(x) + 1 == count);
}

template <unsigned D, unsigned G, bool Paeth, bool Checked>
inline void waveStep(const WaveCursor<D, G>& w, __m128i (&r)[(G + 3) / 4],
                     __m128i (&c)[(G + 3) / 4], ptrdiff_t s)
{
    constexpr unsigned K = (G + 3) / 4;
    const __m128i zero = _mm_setzero_si128();
    __m128i up = _mm_cvtsi32_si128(int(waveLoad<D, Checked>(w.prev, s, s, w.count)));
    __m128i b[K];
    b[0] = _mm_or_si128(_mm_slli_si128(r[0], 4), up);
    for (unsigned k = 1; k < K; ++k)
        b[k] = _mm_or_si128(_mm_slli_si128(r[k], 4), _mm_srli_si128(r[k - 1], 12));
    for (unsigned k = 0; k < K; ++k) {
        __m128i px[4];
        for (unsigned j = 0; j < 4; ++j) {
            unsigned i = 4 * k + j;
            px[j] = i < G
                        ? _mm_cvtsi32_si128(int(waveLoad<D, Checked>(w.raw[i], s, s - i, w.count)))
                        : zero;
        }
        __m128i raw =
            _mm_unpacklo_epi64(_mm_unpacklo_epi32(px[0], px[1]), _mm_unpacklo_epi32(px[2], px[3]));
        // R, G, B (, A) to B, G, R (, A): R and B are the two 16-bit halves of raw
        // & 0x00FF00FF.
        const __m128i rb = _mm_set1_epi32(0x00FF00FF);
        __m128i swapped = _mm_and_si128(raw, rb);
        swapped = _mm_shufflehi_epi16(_mm_shufflelo_epi16(swapped, 0xB1), 0xB1);
        raw = _mm_or_si128(_mm_andnot_si128(rb, raw), swapped);
        __m128i a = r[k], pred;
        if (Paeth) {
            __m128i bc = _mm_subs_epu8(b[k], c[k]), cb = _mm_subs_epu8(c[k], b[k]);
            __m128i ac = _mm_subs_epu8(a, c[k]), ca = _mm_subs_epu8(c[k], a);
            __m128i pa = _mm_or_si128(bc, cb), pb = _mm_or_si128(ac, ca);
            // pc = |(b - c) + (a - c)|: when the two have one sign, pa + pb, never
            // below min(pa, pb), so c is never the nearest; otherwise max - min,
            // nearer than both when max - min < min.
            __m128i opposite = _mm_or_si128(_mm_min_epu8(bc, ca), _mm_min_epu8(cb, ac));
            __m128i least = _mm_min_epu8(pa, pb);
            __m128i nearer = _mm_subs_epu8(least, _mm_sub_epi8(_mm_max_epu8(pa, pb), least));
            __m128i notC = _mm_cmpeq_epi8(_mm_min_epu8(nearer, opposite), zero);
            __m128i takeA = _mm_cmpeq_epi8(least, pa);
            pred = _mm_or_si128(_mm_and_si128(takeA, a), _mm_andnot_si128(takeA, b[k]));
            pred = _mm_or_si128(_mm_and_si128(notC, pred), _mm_andnot_si128(notC, c[k]));
            c[k] = b[k];
        } else {
            // (a + b) >> 1 is the rounded-up average less the low bit of a + b.
            __m128i odd = _mm_and_si128(_mm_xor_si128(a, b[k]), _mm_set1_epi8(1));
            pred = _mm_sub_epi8(_mm_avg_epu8(a, b[k]), odd);
        }
        r[k] = _mm_add_epi8(raw, pred);
        __m128i v = r[k];
        for (unsigned j = 0; j < 4; ++j, v = _mm_srli_si128(v, 4)) {
            unsigned i = 4 * k + j;
            if (i < G)
                waveStore<D, Checked>(w.out[i], s, s - i, w.count, uint32_t(_mm_cvtsi128_si32(v)));
        }
    }
}

template <unsigned D, unsigned G, bool Paeth>
void undoWave(const WaveRows& rows)
{
    constexpr unsigned K = (G + 3) / 4;
    const WaveCursor<D, G> w(rows);
    __m128i r[K], c[K];
    for (unsigned k = 0; k < K; ++k)
        r[k] = c[k] = _mm_setzero_si128();
    const ptrdiff_t lag = G - 1, steps = ptrdiff_t(w.count) + lag;
    // Unchecked steps: every row at a pixel in [0, end), 3-byte pixels short of
    // the last one.
    const ptrdiff_t end = ptrdiff_t(w.count) - (D == 3 ? 1 : 0);
    ptrdiff_t s = 0;
    for (; s < lag; ++s)
        waveStep<D, G, Paeth, true>(w, r, c, s);
    for (; s < end; ++s)
        waveStep<D, G, Paeth, false>(w, r, c, s);
    for (; s < steps; ++s)
        waveStep<D, G, Paeth, true>(w, r, c, s);
}

// Unfilters up to `rows` rows of one filter type (Paeth or Average) as a
// wavefront; returns how many it did (0 for fewer than two).
template <unsigned D>
size_t undoRowGroup(uint8_t type, const WaveRows& w, size_t rows)
{
    bool paeth = type == 4;
    if (rows >= 8) {
        paeth ? undoWave<D, 8, true>(w) : undoWave<D, 8, false>(w);
        return 8;
    }
    if (rows >= 4) {
        paeth ? undoWave<D, 4, true>(w) : undoWave<D, 4, false>(w);
        return 4;
    }
    if (rows == 3) {
        paeth ? undoWave<D, 3, true>(w) : undoWave<D, 3, false>(w);
        return 3;
    }
    if (rows == 2) {
        paeth ? undoWave<D, 2, true>(w) : undoWave<D, 2, false>(w);
        return 2;
    }
    return 0;
}
#else
template <class L>
constexpr bool kSimdFirstByte = false;
template <unsigned S>
size_t undoNoneFirstByte(uint8_t*, const uint8_t*, size_t)
{
    return 0;
}
template <unsigned S>
size_t undoUpFirstByte(uint8_t*, const uint8_t*, const uint8_t*, size_t)
{
    return 0;
}
template <unsigned S>
size_t undoSubFirstByte(uint8_t*, const uint8_t*, size_t)
{
    return 0;
}
template <class L>
constexpr bool kSimdPixels = false;
template <class L>
bool undoPaethSimd(uint8_t*, const uint8_t*, const uint8_t*, size_t)
{
    return false;
}
template <class L>
bool undoAverageSimd(uint8_t*, const uint8_t*, const uint8_t*, size_t)
{
    return false;
}
#endif

// Row groups for the wavefront: 8-bit RGB and RGBA with SSE2, none otherwise.
using RowGroupUndo = size_t (*)(uint8_t type, const WaveRows& rows, size_t count);

RowGroupUndo rowGroupUndoFor(uint8_t colorType, uint8_t depth)
{
#if defined(__SSE2__)
    if (depth == 8 && colorType == kPngRgb)
        return undoRowGroup<3>;
    if (depth == 8 && colorType == kPngRgba)
        return undoRowGroup<4>;
#endif
    (void)colorType;
    (void)depth;
    return nullptr;
}

// Undoes one row of `count` pixels: out and prev in DIB order, raw as the file has it. The left
// pixel (and for Paeth the upper left one) is carried in locals from one pixel to the next rather
// than read back from what was just stored, which would put a store-to-load delay on every step
// of the dependency chain.
template <class L>
bool undoRow(uint8_t type, uint8_t* out, const uint8_t* raw, const uint8_t* prev, size_t count)
{
    constexpr unsigned S = L::src, D = L::dst;
    // Pixels already done with SSE2, where the scalar loops below take over.
    size_t done = 0;
    switch (type) {
    case 0:
        if constexpr (kSimdFirstByte<L>)
            done = undoNoneFirstByte<S>(out, raw, count);
        raw += S * done, out += D * done;
        for (size_t x = done; x < count; ++x, raw += S, out += D)
            for (unsigned k = 0; k < D; ++k)
                out[k] = raw[L::lane(k)];
        return true;
    case 1: {
        if constexpr (kSimdFirstByte<L>)
            done = undoSubFirstByte<S>(out, raw, count);
        unsigned left[D] = {};
        if (done)
            left[0] = out[done - 1];
        raw += S * done, out += D * done;
        for (size_t x = done; x < count; ++x, raw += S, out += D)
            for (unsigned k = 0; k < D; ++k)
                out[k] = uint8_t(left[k] = uint8_t(raw[L::lane(k)] + left[k]));
        return true;
    }
    case 2:
        if constexpr (kSimdFirstByte<L>)
            done = undoUpFirstByte<S>(out, raw, prev, count);
        raw += S * done, out += D * done, prev += D * done;
        for (size_t x = done; x < count; ++x, raw += S, out += D, prev += D)
            for (unsigned k = 0; k < D; ++k)
                out[k] = uint8_t(raw[L::lane(k)] + prev[k]);
        return true;
    case 3: {
        if constexpr (kSimdPixels<L>)
            return undoAverageSimd<L>(out, raw, prev, count);
        unsigned left[D] = {};
        for (size_t x = 0; x < count; ++x, raw += S, out += D, prev += D)
            for (unsigned k = 0; k < D; ++k)
                out[k] = uint8_t(left[k] = uint8_t(raw[L::lane(k)] + ((left[k] + prev[k]) >> 1)));
        return true;
    }
    case 4: {
        if constexpr (kSimdPixels<L>)
            return undoPaethSimd<L>(out, raw, prev, count);
        int left[D] = {}, upLeft[D] = {};
        for (size_t x = 0; x < count; ++x, raw += S, out += D, prev += D)
            for (unsigned k = 0; k < D; ++k) {
                int up = prev[k];
                left[k] = uint8_t(raw[L::lane(k)] + paeth(left[k], up, upLeft[k]));
                upLeft[k] = up;
                out[k] = uint8_t(left[k]);
            }
        return true;
    }
    }
    return false;
}

using RowUndo = bool (*)(uint8_t, uint8_t*, const uint8_t*, const uint8_t*, size_t);

// Average and Paeth rows of one byte per DIB pixel spend their time on the chain that carries the
// left pixel, one step after the other, leaving most of the processor idle. Two such rows in a
// row are undone together, a pixel of the first and then the same pixel of the second, which
// takes its upper pixel from the first row's chain: the two chains then run side by side.
inline bool chainFilter(uint8_t type)
{
    return type == 3 || type == 4;
}

template <unsigned T>
inline int predict(int a, int b, int c)
{
    if constexpr (T == 3)
        return (a + b) >> 1;
    else
        return paeth(a, b, c);
}

template <class L, unsigned T1, unsigned T2>
void undoChainPair(uint8_t* out1, uint8_t* out2, const uint8_t* raw1, const uint8_t* raw2,
                   const uint8_t* prev, size_t count)
{
    constexpr unsigned S = L::src;
    // The left pixels of both rows and the first row's upper left one; the second row's upper
    // left pixel is the first row's left one.
    int a1 = 0, a2 = 0, c1 = 0;
    for (size_t x = 0; x < count; ++x) {
        int b1 = prev[x];
        int c2 = a1;
        a1 = uint8_t(raw1[S * x] + predict<T1>(a1, b1, c1));
        c1 = b1;
        out1[x] = uint8_t(a1);
        a2 = uint8_t(raw2[S * x] + predict<T2>(a2, a1, c2));
        out2[x] = uint8_t(a2);
    }
}

// Both types must satisfy chainFilter. out2 is the DIB row below out1, raw2 the scanline after
// raw1's, prev the DIB row above out1.
using RowPairUndo = void (*)(uint8_t, uint8_t, uint8_t*, uint8_t*, const uint8_t*, const uint8_t*,
                             const uint8_t*, size_t);

template <class L>
void undoRowPair(uint8_t t1, uint8_t t2, uint8_t* out1, uint8_t* out2, const uint8_t* raw1,
                 const uint8_t* raw2, const uint8_t* prev, size_t count)
{
    if (t1 == 3)
        (t2 == 3 ? undoChainPair<L, 3, 3> : undoChainPair<L, 3, 4>)(out1, out2, raw1, raw2, prev,
                                                                    count);
    else
        (t2 == 3 ? undoChainPair<L, 4, 3> : undoChainPair<L, 4, 4>)(out1, out2, raw1, raw2, prev,
                                                                    count);
}

// Only layouts of one byte per DIB pixel: the others have a chain per byte of the pixel already.
RowPairUndo rowPairUndoFor(uint8_t colorType, uint8_t depth)
{
    switch (colorType) {
    case kPngGrey: return depth == 16 ? undoRowPair<FirstOfTwo> : undoRowPair<CopyBytes>;
    case kPngPalette: return undoRowPair<CopyBytes>;
    case kPngGreyAlpha: return depth == 8 ? undoRowPair<FirstOfTwo> : undoRowPair<FirstOfFour>;
    }
    return nullptr;
}

RowUndo rowUndoFor(uint8_t colorType, uint8_t depth)
{
    switch (colorType) {
    case kPngGrey: return depth == 16 ? undoRow<FirstOfTwo> : undoRow<CopyBytes>;
    case kPngRgb: return depth == 8 ? undoRow<Rgb8> : undoRow<Rgb16>;
    case kPngPalette: return undoRow<CopyBytes>;
    case kPngGreyAlpha: return depth == 8 ? undoRow<FirstOfTwo> : undoRow<FirstOfFour>;
    }
    return depth == 8 ? undoRow<Rgba8> : undoRow<Rgba16>;  // kPngRgba
}

// Four 2-bit samples abcd become the two bytes 0a0b 0c0d.
void widen2To4(uint8_t* dst, const uint8_t* src, uint32_t width)
{
    for (uint32_t i = 0; i < width; i += 2) {
        uint8_t s = src[i >> 2];
        unsigned shift = (i & 2) ? 0 : 4;  // samples 0-1 in the high nibble of the source byte
        uint8_t pair = uint8_t(s >> shift);
        dst[i >> 1] = uint8_t(((pair >> 2) & 3) << 4 | (pair & 3));
    }
}

// Pixels of whole bytes: a copy of a known size, which the compiler turns into plain moves.
template <unsigned Bytes>
void placePixels(uint8_t* row, const uint8_t* pixels, const PngPass& pass)
{
    uint8_t* to = row + size_t(pass.x0) * Bytes;
    size_t step = size_t(pass.dx) * Bytes;
    for (uint32_t i = 0; i < pass.width; ++i, to += step, pixels += Bytes)
        std::memcpy(to, pixels, Bytes);
}

// Places the DIB pixels of one reduced row at their positions in a DIB row.
void placePass(uint8_t* row, const uint8_t* pixels, const PngPass& pass, unsigned dibBpp)
{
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
    switch (dibBpp) {
    case 8: return placePixels<1>(row, pixels, pass);
    case 24: return placePixels<3>(row, pixels, pass);
    default: return placePixels<4>(row, pixels, pass);
    }
}

bool fail(PngLoader* png, unsigned error)
{
    png->error = error;
    return false;
}

}  // namespace

bool pngDibFormat(PngLoader* png, PngDibFormat* format)
{
    if (png->state != kPngStateDecoded)
        return fail(png, PngErrorOutOfOrder);
    PngDibFormat f;
    f.width = int32_t(png->width);
    f.height = int32_t(png->height);
    f.bitsPerPixel = uint16_t(dibBitsPerPixel(png->colorType, png->bitDepth));
    f.stride = uint32_t((uint64_t(png->width) * f.bitsPerPixel + 31) / 32 * 4);
    if (png->colorType == kPngGrey || png->colorType == kPngGreyAlpha) {
        unsigned n = png->bitDepth >= 8 ? 256 : 1u << png->bitDepth;
        for (unsigned i = 0; i < n; ++i) {
            uint8_t v = uint8_t(i * 255 / (n - 1));
            f.table[i][0] = f.table[i][1] = f.table[i][2] = v;
        }
        f.tableEntries = f.colorsUsed = n;
    } else if (png->colorType == kPngPalette) {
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

size_t pngDibInfo(const PngDibFormat& f, uint8_t out[kPngDibInfoMax])
{
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out[at + i] = uint8_t(v >> (8 * i));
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

bool fillDibRows(PngLoader* png, uint8_t* bits, size_t size)
{
    PngDibFormat f;
    if (!pngDibFormat(png, &f))
        return false;
    if (size < f.imageSize())
        return fail(png, PngErrorNoBitmap);
    unsigned bpp = pngBitsPerPixel(png->colorType, png->bitDepth);
    bool interlaced = png->interlace == 1;
    bool packed = bpp < 8;            // unfiltered byte by byte
    bool widen = png->bitDepth == 2;  // 2-bit samples become 4-bit DIB pixels
    RowUndo undo = rowUndoFor(png->colorType, png->bitDepth);
    RowPairUndo undoPair = rowPairUndoFor(png->colorType, png->bitDepth);
    RowGroupUndo group = rowGroupUndoFor(png->colorType, png->bitDepth);

    // Rows are unfiltered into the DIB itself, against the DIB row above, where a reduced row is
    // a whole DIB row: always in plain pictures, in the last pass of interlaced ones (every other
    // row, all its pixels) unless their pixels are packed in bytes. Other rows, and all rows of
    // 2-bit pictures, are unfiltered into a working block of up to kWaveRows rows and from there
    // placed (or widened) into the DIB. There are two blocks, used in turn, so that the block
    // being written never holds the row above it; then one widened row and one of zeros.
    size_t work = size_t(pngRowBytes(png->width, bpp > f.bitsPerPixel ? bpp : f.bitsPerPixel)) + 16;
    uint8_t* buffer = new (std::nothrow) uint8_t[(2 * kWaveRows + 2) * work];
    if (!buffer)
        return fail(png, PngErrorNoMemory);
    uint8_t* blocks[2] = {buffer, buffer + kWaveRows * work};
    uint8_t* widened = buffer + 2 * kWaveRows * work;
    uint8_t* zeros = widened + work;
    std::memset(zeros, 0, work);
    unsigned side = 0;

    // Passes of packed pixels OR their bits into the DIB, which must start out zero. Wider pixels
    // are each written by one pass, leaving only the rows' padding to clear.
    size_t dibUsed = size_t(pngRowBytes(png->width, f.bitsPerPixel));
    if (interlaced && f.bitsPerPixel < 8)
        std::memset(bits, 0, f.imageSize());
    else if (interlaced && dibUsed < f.stride)
        for (size_t y = 0; y < png->height; ++y)
            std::memset(bits + y * f.stride + dibUsed, 0, f.stride - dibUsed);
    PngPass passes[7];
    int count = pngPasses(png->width, png->height, interlaced, passes);
    const uint8_t* scan = png->scanlines;
    bool ok = true;
    for (int p = 0; p < count && ok; ++p) {
        const PngPass& pass = passes[p];
        if (pass.width == 0)
            continue;
        size_t n = size_t(pngRowBytes(pass.width, bpp));                // filtered bytes of a row
        size_t units = packed ? n : pass.width;                         // what undoRow counts
        size_t used = size_t(pngRowBytes(pass.width, f.bitsPerPixel));  // DIB bytes of a row
        bool direct = !widen && (!interlaced || (pass.dx == 1 && !packed));
        size_t dibStride = size_t(f.stride) * pass.dy;  // from one row of the pass to the next
        const uint8_t* above = zeros;
        for (uint32_t y = 0; y < pass.height; ++y, scan += 1 + n) {
            uint8_t* row = bits + size_t(pass.y0 + size_t(y) * pass.dy) * f.stride;
            uint8_t* out = direct ? row : blocks[side];
            size_t outStride = direct ? dibStride : work;
            uint8_t type = scan[0];
            size_t done = 0;  // rows unfiltered in this step
            if (undoPair && y + 1 < pass.height && chainFilter(type) && chainFilter(scan[1 + n])) {
                undoPair(type, scan[1 + n], out, out + outStride, scan + 1, scan + 2 + n, above,
                         units);
                done = 2;
            } else if (group && chainFilter(type)) {
                size_t same = 1;
                while (same < kWaveRows && y + same < pass.height && scan[same * (1 + n)] == type)
                    ++same;
                WaveRows w = {out, outStride, scan + 1, 1 + n, above, units};
                done = same >= 2 ? group(type, w, same) : 0;
            }
            if (!done) {
                if (!undo(type, out, scan + 1, above, units)) {
                    ok = false;
                    break;
                }
                done = 1;
            }
            // Each row's last pixel is stored in its own bytes only, so the rows can be finished
            // once all of them are unfiltered.
            for (size_t i = 0; i < done; ++i) {
                uint8_t* dibRow = row + i * dibStride;
                if (direct) {
                    std::memset(dibRow + used, 0, f.stride - used);
                    continue;
                }
                const uint8_t* pixels = out + i * outStride;
                if (widen) {
                    uint8_t* to = interlaced ? widened : dibRow;
                    widen2To4(to, pixels, pass.width);
                    pixels = to;
                    if (!interlaced)
                        std::memset(dibRow + used, 0, f.stride - used);
                }
                if (interlaced)
                    placePass(dibRow, pixels, pass, f.bitsPerPixel);
            }
            above = out + (done - 1) * outStride;
            if (!direct)
                side ^= 1;
            y += uint32_t(done - 1);
            scan += (done - 1) * (1 + n);
        }
    }
    delete[] buffer;
    // A filter type above 4 can only come from damaged image data.
    return ok ? true : fail(png, PngErrorBadData);
}
