#include "media/inflate.h"

#include <cstring>
#include <memory>
#include <new>

// A table-driven inflater in two gears. The fast loop runs while at least kFastIn bytes remain in
// the current input piece and kFastOut bytes of room remain in the output: there, refills are a
// single unaligned 8-byte load and the only check per match is its distance. Everything else
// (piece ends, the last bytes of output, stored blocks, block headers) goes through careful code
// that checks every byte.

namespace {

// --- Decoding table entries ------------------------------------------------------------------
// Each entry is one 32-bit word:
//   bits 0-7   bits to drop from the bit buffer: codeword length plus extra bits (lengths and
//              distances), the codeword length (literals, end of block), or the main table's
//              width for a subtable pointer
//   bits 8-11  codeword length alone, to find the extra bits behind it; for a subtable pointer,
//              the subtable's width
//   bits 12-15 kind flags below
//   bits 16-31 literal byte, length or distance base, precode symbol, or subtable start
// A main-table entry of the literal/length table can also hold two literals whose codes fit in
// the table's width together: kLiteralPair is set, bits 16-23 and 24-31 hold the two bytes, bits
// 0-7 both code lengths and bits 8-11 the first one's.
constexpr uint32_t kLiteral = 0x1000;
constexpr uint32_t kEndOfBlock = 0x2000;
constexpr uint32_t kLiteralPair = 0x2000;  // only with kLiteral, so never taken for kEndOfBlock
constexpr uint32_t kSubtable = 0x4000;
constexpr uint32_t kInvalid = 0x8000;  // a code that no valid stream uses

constexpr unsigned kMaxCodeLength = 15;
constexpr unsigned kLitLenBits = 11;
constexpr unsigned kDistBits = 8;
constexpr unsigned kPrecodeBits = 7;
constexpr unsigned kLitLenSymbols = 288;
constexpr unsigned kDistSymbols = 32;
constexpr unsigned kPrecodeSymbols = 19;
// Each subtable is (longest code - main bits) wide, at most one per long code.
constexpr unsigned kLitLenTableSize =
    (1u << kLitLenBits) + kLitLenSymbols * (1u << (kMaxCodeLength - kLitLenBits));
constexpr unsigned kDistTableSize =
    (1u << kDistBits) + kDistSymbols * (1u << (kMaxCodeLength - kDistBits));

constexpr uint16_t kLengthBase[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                      15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                      67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t kDistBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                    33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                    1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr uint8_t kPrecodeOrder[kPrecodeSymbols] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                    11, 4,  12, 3, 13, 2, 14, 1, 15};

// What a symbol decodes to, before the codeword length is added.
constexpr uint32_t litLenSymbolEntry(unsigned symbol)
{
    if (symbol < 256)
        return (symbol << 16) | kLiteral;
    if (symbol == 256)
        return kEndOfBlock;
    if (symbol < 286) {
        unsigned i = symbol - 257;
        return (uint32_t(kLengthBase[i]) << 16) | kLengthExtra[i];
    }
    return kInvalid;
}
constexpr uint32_t distSymbolEntry(unsigned symbol)
{
    if (symbol < 30)
        return (uint32_t(kDistBase[symbol]) << 16) | kDistExtra[symbol];
    return kInvalid;
}
constexpr uint32_t precodeSymbolEntry(unsigned symbol)
{
    return (symbol << 16) | kLiteral;
}

// The same for every symbol of each alphabet, looked up while tables are built.
struct SymbolEntries {
    uint32_t litLen[kLitLenSymbols];
    uint32_t dist[kDistSymbols];
    uint32_t precode[kPrecodeSymbols];
};
constexpr SymbolEntries makeSymbolEntries()
{
    SymbolEntries e{};
    for (unsigned s = 0; s < kLitLenSymbols; ++s)
        e.litLen[s] = litLenSymbolEntry(s);
    for (unsigned s = 0; s < kDistSymbols; ++s)
        e.dist[s] = distSymbolEntry(s);
    for (unsigned s = 0; s < kPrecodeSymbols; ++s)
        e.precode[s] = precodeSymbolEntry(s);
    return e;
}
constexpr SymbolEntries kSymbolEntries = makeSymbolEntries();

// The bits of every byte in reverse order, for turning codewords (sent from their high bit down)
// into table indexes (read from the low bit up).
struct ReversedBytes {
    uint8_t of[256];
};
constexpr ReversedBytes makeReversedBytes()
{
    ReversedBytes r{};
    for (unsigned b = 0; b < 256; ++b)
        for (unsigned i = 0; i < 8; ++i)
            r.of[b] |= uint8_t(((b >> i) & 1) << (7 - i));
    return r;
}
constexpr ReversedBytes kReversedBytes = makeReversedBytes();

// A codeword of len bits (at most 15) bit-reversed.
inline unsigned reverseCode(unsigned code, unsigned len)
{
    unsigned r = unsigned(kReversedBytes.of[code & 0xFF]) << 8 | kReversedBytes.of[code >> 8];
    return r >> (16 - len);
}

// Builds a decoding table for the canonical code given by lens[0, count), whose symbols decode to
// symbolEntries[0, count) (one of kSymbolEntries' arrays). Codes longer than mainBits go to
// subtables behind the main table. Returns false for an over-subscribed code.
// An incomplete code is accepted: the patterns it leaves free decode as kInvalid. With
// pairLiterals, main-table literals that leave room for a second literal code are paired.
bool buildTable(uint32_t* table, unsigned mainBits, const uint8_t* lens, unsigned count,
                const uint32_t* symbolEntries, bool pairLiterals = false)
{
    // Symbols are counted and sorted by code length (canonical order) in kRuns runs of lens
    // side by side, each with its own counters, so that a stretch of equal lengths does not make
    // every step wait for the previous one's counter. The last run takes the rest of lens.
    constexpr unsigned kRuns = 8;
    unsigned runLength = count / kRuns;
    uint16_t runCount[kRuns][kMaxCodeLength + 1] = {};
    for (unsigned s = 0; s < runLength; ++s)
        for (unsigned r = 0; r < kRuns; ++r)
            runCount[r][lens[r * runLength + s]]++;
    for (unsigned s = kRuns * runLength; s < count; ++s)
        runCount[kRuns - 1][lens[s]]++;
    unsigned lengthCount[kMaxCodeLength + 1] = {};
    for (unsigned r = 0; r < kRuns; ++r)
        for (unsigned len = 0; len <= kMaxCodeLength; ++len)
            lengthCount[len] += runCount[r][len];
    // offset[r][len]: where run r's next symbol of length len goes in sorted. Unused symbols go
    // after all of the codes.
    unsigned offset[kRuns][kMaxCodeLength + 1];
    int left = 1;
    unsigned codes = 0, shortest = 0, longest = 0;
    for (unsigned len = 1; len <= kMaxCodeLength; ++len) {
        left = left * 2 - int(lengthCount[len]);
        if (left < 0)
            return false;
        offset[0][len] = codes;
        codes += lengthCount[len];
        if (lengthCount[len]) {
            longest = len;
            if (!shortest)
                shortest = len;
        }
    }
    offset[0][0] = codes;
    for (unsigned len = 0; len <= kMaxCodeLength; ++len)
        for (unsigned r = 1; r < kRuns; ++r)
            offset[r][len] = offset[r - 1][len] + runCount[r - 1][len];
    uint16_t sorted[kLitLenSymbols];
    for (unsigned s = 0; s < runLength; ++s)
        for (unsigned r = 0; r < kRuns; ++r)
            sorted[offset[r][lens[r * runLength + s]]++] = uint16_t(r * runLength + s);
    for (unsigned s = kRuns * runLength; s < count; ++s)
        sorted[offset[kRuns - 1][lens[s]]++] = uint16_t(s);
    unsigned mainSize = 1u << mainBits;
    if (codes == 0) {
        for (unsigned i = 0; i < mainSize; ++i)
            table[i] = kInvalid;
        return true;
    }
    // A complete code writes every entry; an incomplete one leaves entries as they were, which
    // are set to kInvalid first.
    bool complete = left == 0;

    // The main table is built one code length at a time: with the codes of length len in place,
    // its first 2^len entries are final for every pattern whose code is at most len long, and as
    // such an entry repeats every 2^len, the next length starts from two copies of them.
    unsigned size = 1u << (shortest < mainBits ? shortest : mainBits);
    if (!complete)
        for (unsigned i = 0; i < size; ++i)
            table[i] = kInvalid;
    // code: the next codeword; each length's first one is the last one's successor with a zero
    // appended (shifting the zero it starts from is harmless).
    unsigned code = 0, next = 0;
    uint16_t revs[kLitLenSymbols];  // of the codes up to mainBits long, in canonical order
    for (unsigned len = shortest; len <= mainBits; ++len) {
        uint32_t lengths = (len << 8) | len;
        code <<= 1;
        for (unsigned n = lengthCount[len]; n; --n) {
            unsigned rev = reverseCode(code++, len);
            table[rev] = symbolEntries[sorted[next]] + lengths;
            revs[next++] = uint16_t(rev);
        }
        if (len == mainBits)
            break;
        std::memcpy(table + size, table, size * sizeof *table);
        size *= 2;
    }
    unsigned mainCodes = next;

    // Longer codes, by length, come in canonical order, so those sharing their first mainBits
    // bits (one subtable) come one after another. Every subtable is as wide as the longest code
    // needs.
    unsigned subBits = longest > mainBits ? longest - mainBits : 0;
    unsigned nextSubtable = mainSize, prefix = mainSize, start = 0;
    for (unsigned len = mainBits + 1; len <= longest; ++len) {
        unsigned rest = len - mainBits;
        uint32_t lengths = (rest << 8) | rest;
        code <<= 1;
        for (unsigned n = lengthCount[len]; n; --n) {
            unsigned rev = reverseCode(code++, len);
            if ((rev & (mainSize - 1)) != prefix) {
                prefix = rev & (mainSize - 1);
                start = nextSubtable;
                nextSubtable += 1u << subBits;
                table[prefix] = (start << 16) | kSubtable | (subBits << 8) | mainBits;
                if (!complete)
                    for (unsigned i = 0; i < (1u << subBits); ++i)
                        table[start + i] = kInvalid;
            }
            uint32_t entry = symbolEntries[sorted[next++]] + lengths;
            for (unsigned i = rev >> mainBits; i < (1u << subBits); i += 1u << rest)
                table[start + i] = entry;
        }
    }

    if (!pairLiterals)
        return true;
    // A literal of length len1 takes the entries whose low len1 bits are its reversed code; the
    // bits above, k, are what follows it in the stream, and the entry at k (below 2^(mainBits -
    // len1)) is the second code if that code fits in what is left of the width. Only literals
    // that leave room for the shortest literal can pair, so only their entries are rewritten.
    unsigned shortestLiteral = 0;
    for (unsigned j = 0; j < mainCodes && !shortestLiteral; ++j)
        if (table[revs[j]] & kLiteral)
            shortestLiteral = (table[revs[j]] >> 8) & 0xF;
    if (!shortestLiteral || 2 * shortestLiteral > mainBits)
        return true;
    // The entries below 2^(mainBits - shortestLiteral), as they are before any pairing: the
    // second codes.
    unsigned secondBits = mainBits - shortestLiteral;
    uint32_t second[1u << (kLitLenBits - 1)];
    std::memcpy(second, table, (1u << secondBits) * sizeof *table);
    // For the first literals leaving room bits: what entry k adds to the first literal's entry,
    // the second byte in bits 24-31, its length and kLiteralPair, or nothing if it is not a
    // literal of at most room bits. Literals of one length come together, so it is made once per
    // length.
    uint32_t add[1u << (kLitLenBits - 1)];
    unsigned addRoom = 0;
    for (unsigned j = 0; j < mainCodes; ++j) {
        unsigned first = revs[j];
        uint32_t single = table[first];
        unsigned len1 = (single >> 8) & 0xF;
        if (len1 > secondBits)
            break;  // and so are all codes after it
        if (!(single & kLiteral))
            continue;
        unsigned room = mainBits - len1;
        if (room != addRoom) {
            addRoom = room;
            for (unsigned k = 0; k < (1u << room); ++k) {
                uint32_t e = second[k];
                uint32_t fits = ((e & kLiteral) != 0) & ((e & 0xFF) <= room);
                add[k] = (((e & 0x00FF0000u) << 8) + (e & 0xFF) + kLiteralPair) * fits;
            }
        }
        // 2^room entries, at least two (room >= shortestLiteral >= 1).
        uint32_t* entry = table + first;
        size_t stride = size_t(1) << len1;
        if (room == 1) {
            entry[0] = single + add[0];
            entry[stride] = single + add[1];
            continue;
        }
        for (const uint32_t *k = add, *end = add + (1u << room); k != end; k += 4) {
            entry[0] = single + k[0];
            entry[stride] = single + k[1];
            entry[2 * stride] = single + k[2];
            entry[3 * stride] = single + k[3];
            entry += 4 * stride;
        }
    }
    return true;
}

// The bit buffer is kept in the form the fast refill needs:
//   bitbuf    holds the next unread bits of the stream, the next one in bit 0
//   bitsleft  how many of them are valid (0..63); the bits above are either 0 or copies of the
//             bytes that follow `in`, so that refilling by OR-ing a fresh load is harmless
//   in, inEnd the unread rest of the current piece
//   phantom   zero bytes appended after the real input ended. At most 7 can sit in the buffer,
//             so a count above 7 means the stream was read past its end; at the end of the
//             stream bitsleft must still cover them (8 * phantom <= bitsleft).
struct BitReader {
    uint64_t bitbuf = 0;
    unsigned bitsleft = 0;
    const uint8_t* in = nullptr;
    const uint8_t* inEnd = nullptr;
    unsigned phantom = 0;
    const InflateSource* source = nullptr;
};

constexpr size_t kFastIn = 16;  // two branchless refills of at most 7 bytes, plus the load
constexpr size_t kFastOut = 6 + 258 + 24;  // literals and a match of 258 with its overrun

inline uint64_t load64(const uint8_t* p)
{
    uint64_t v;
    std::memcpy(&v, p, 8);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    v = __builtin_bswap64(v);
#endif
    return v;
}
#if defined(__GNUC__)
#define ZIBEL_LIKELY(x) __builtin_expect(!!(x), 1)
#else
#define ZIBEL_LIKELY(x) (x)
#endif

inline void store64(uint8_t* p, uint64_t v)
{
    std::memcpy(p, &v, 8);
}
// Stores v with its low byte first, the order load64 reads.
inline void store64le(uint8_t* p, uint64_t v)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    v = __builtin_bswap64(v);
#endif
    std::memcpy(p, &v, 8);
}
// Eight bytes moved as they are, whatever the byte order.
inline void copy8(uint8_t* dst, const uint8_t* src)
{
    std::memcpy(dst, src, 8);
}

// Writes the one or two literals of an entry; always stores two bytes (the fast loop has room).
inline void putLiterals(uint8_t*& out, uint32_t e)
{
    uint16_t bytes = uint16_t(e >> 16);  // the first literal in the low byte
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    bytes = __builtin_bswap16(bytes);
#endif
    std::memcpy(out, &bytes, 2);
    static_assert(kLiteralPair == 1u << 13, "the pair flag is bit 13");
    out += 1 + ((e >> 13) & 1);
}

inline uint64_t lowBits(uint64_t v, unsigned n)
{
    return v & ((uint64_t(1) << n) - 1);
}

// Tops the buffer up to 56..63 bits byte by byte, moving on to the next piece when one ends
// and appending zero bytes after the last. Returns false once the stream is known to be overread.
bool refillCareful(BitReader& br)
{
    if (br.bitsleft >= 56)
        return true;
    br.bitbuf = lowBits(br.bitbuf, br.bitsleft);
    while (br.bitsleft < 56) {
        if (br.in == br.inEnd) {
            const uint8_t* data = nullptr;
            size_t size = 0;
            if (br.phantom == 0 && br.source->nextPiece &&
                br.source->nextPiece(br.source->context, &data, &size)) {
                br.in = data;
                br.inEnd = data + size;
                continue;
            }
            if (++br.phantom > 7)
                return false;
            br.bitsleft += 8;
            continue;
        }
        br.bitbuf |= uint64_t(*br.in++) << br.bitsleft;
        br.bitsleft += 8;
    }
    return true;
}

inline void dropBits(BitReader& br, unsigned n)
{
    br.bitbuf >>= n;
    br.bitsleft -= n;
}

// Whether some of the bits used so far were phantom zeros: the stream was cut short.
inline bool usedPastEnd(const BitReader& br)
{
    return br.phantom * 8 > br.bitsleft;
}

// Reads n <= 32 bits through the careful path.
bool readBits(BitReader& br, unsigned n, unsigned* value)
{
    if (br.bitsleft < n && !refillCareful(br))
        return false;
    *value = unsigned(lowBits(br.bitbuf, n));
    dropBits(br, n);
    return true;
}

// The fast loop is compiled twice on x86-64, once for processors with BMI2 (see fastLoopBmi2).
// ZIBEL_INFLATE_PLAIN_ONLY keeps only the plain loop, for the test build that checks it on
// processors that have BMI2.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(ZIBEL_INFLATE_PLAIN_ONLY)
#define ZIBEL_INFLATE_BMI2 1
#endif
#if defined(__GNUC__)
#define ZIBEL_ALWAYS_INLINE inline __attribute__((always_inline))
#else
#define ZIBEL_ALWAYS_INLINE inline
#endif

// lowBits for a count in a register. With kBmi2 (only in code that runs where the processor has
// BMI2) it is the one instruction bzhi, which the compiler does not always pick by itself.
template <bool kBmi2>
inline uint64_t lowBitsBy(uint64_t v, unsigned n)
{
#ifdef ZIBEL_INFLATE_BMI2
    if (kBmi2) {
        uint64_t r;
        __asm__("bzhi %2, %1, %0" : "=r"(r) : "r"(v), "r"(uint64_t(n)));
        return r;
    }
#endif
    return lowBits(v, n);
}

// Looks up one symbol and drops its bits (codeword and extra bits); `saved` keeps the buffer as
// it was before the drop, for extraValue. The buffer must hold enough bits for the longest code.
inline uint32_t decodeSymbol(uint64_t& bitbuf, unsigned& bitsleft, const uint32_t* table,
                             unsigned mainBits, uint64_t& saved)
{
    uint32_t e = table[lowBits(bitbuf, mainBits)];
    if (e & kSubtable) {
        bitbuf >>= mainBits;
        bitsleft -= mainBits;
        e = table[(e >> 16) + lowBits(bitbuf, (e >> 8) & 0xF)];
    }
    saved = bitbuf;
    bitbuf >>= e & 0xFF;
    bitsleft -= e & 0xFF;
    return e;
}

inline uint32_t lookup(BitReader& br, const uint32_t* table, unsigned mainBits, uint64_t* saved)
{
    return decodeSymbol(br.bitbuf, br.bitsleft, table, mainBits, *saved);
}

inline unsigned extraValue(uint32_t e, uint64_t saved)
{
    return (e >> 16) + unsigned(lowBits(saved, e & 0xFF) >> ((e >> 8) & 0xF));
}

// Copies a match of length bytes from dist bytes back, writing up to 21 bytes past its end.
inline void copyMatchFast(uint8_t* out, unsigned dist, unsigned length)
{
    uint8_t* end = out + length;
    const uint8_t* src = out - dist;
    if (ZIBEL_LIKELY(dist >= 24)) {
        // Most matches are short: three words cover up to 24 bytes without a loop branch. All
        // three are loaded before any is stored, so that no load has to wait for a store of this
        // copy that covers it only in part (which the processor cannot forward).
        uint64_t w0, w1, w2;
        std::memcpy(&w0, src, 8);
        std::memcpy(&w1, src + 8, 8);
        std::memcpy(&w2, src + 16, 8);
        std::memcpy(out, &w0, 8);
        std::memcpy(out + 8, &w1, 8);
        std::memcpy(out + 16, &w2, 8);
        for (out += 24, src += 24; out < end; out += 16, src += 16) {
            copy8(out, src);
            copy8(out + 8, src + 8);
        }
        return;
    }
    if (dist >= 8) {
        copy8(out, src);
        copy8(out + 8, src + 8);
        copy8(out + 16, src + 16);
        for (out += 24, src += 24; out < end; out += 16, src += 16) {
            copy8(out, src);
            copy8(out + 8, src + 8);
        }
        return;
    }
    if (dist == 1) {
        uint64_t v = 0x0101010101010101ull * *src;
        store64(out, v);
        store64(out + 8, v);
        store64(out + 16, v);
        for (out += 24; out < end; out += 16) {
            store64(out, v);
            store64(out + 8, v);
        }
        return;
    }
    // Distances 2 to 7: the output repeats the dist bytes before it. One word holds that pattern
    // from its start; stored at every multiple of dist up to 8 (step), it lays the pattern down
    // without reading back what was just written. The bytes a store writes past the previous one
    // are the same ones the next store writes again.
    static constexpr uint64_t kRepeat[8] = {0,
                                            0,
                                            0x0001000100010001ull,
                                            0x0001000001000001ull,
                                            0x0000000100000001ull,
                                            0x0000010000000001ull,
                                            0x0001000000000001ull,
                                            0x0100000000000001ull};
    static constexpr uint8_t kStep[8] = {0, 0, 8, 6, 8, 5, 6, 7};
    uint64_t v = lowBits(load64(src), 8 * dist) * kRepeat[dist];
    unsigned step = kStep[dist];
    store64le(out, v);
    store64le(out + step, v);
    store64le(out + 2 * step, v);
    for (out += 3 * step; out < end; out += step)
        store64le(out, v);
}

struct Inflater {
    BitReader br;
    uint8_t* outStart;
    uint8_t* out;
    uint8_t* outEnd;
    uint32_t litLen[kLitLenTableSize];
    uint32_t dist[kDistTableSize];
    uint32_t precode[1u << kPrecodeBits];
};

InflateResult readStoredBlock(Inflater& z)
{
    BitReader& br = z.br;
    dropBits(br, br.bitsleft & 7);
    unsigned len, nlen;
    if (!readBits(br, 16, &len) || !readBits(br, 16, &nlen) || usedPastEnd(br))
        return kInflateBadData;
    if ((len ^ nlen) != 0xFFFF)
        return kInflateBadData;
    if (size_t(z.outEnd - z.out) < len)
        return kInflateOutputOverflow;
    // Bytes already in the buffer come first; phantom bytes must not be among those used.
    if (br.phantom && len > br.bitsleft / 8 - br.phantom)
        return kInflateBadData;
    while (len && br.bitsleft >= 8) {
        *z.out++ = uint8_t(br.bitbuf);
        dropBits(br, 8);
        --len;
    }
    if (len == 0)
        return kInflateOk;
    br.bitbuf = 0;  // what sat above bitsleft is read straight from the input now
    while (len) {
        if (br.in == br.inEnd) {
            const uint8_t* data = nullptr;
            size_t size = 0;
            if (!br.source->nextPiece || !br.source->nextPiece(br.source->context, &data, &size))
                return kInflateBadData;
            br.in = data;
            br.inEnd = data + size;
            continue;
        }
        size_t n = size_t(br.inEnd - br.in);
        if (n > len)
            n = len;
        std::memcpy(z.out, br.in, n);
        z.out += n;
        br.in += n;
        len -= unsigned(n);
    }
    return kInflateOk;
}

bool readDynamicHeader(Inflater& z)
{
    BitReader& br = z.br;
    unsigned hlit, hdist, hclen;
    if (!readBits(br, 5, &hlit) || !readBits(br, 5, &hdist) || !readBits(br, 4, &hclen))
        return false;
    unsigned litCount = hlit + 257, distCount = hdist + 1, precodeCount = hclen + 4;
    if (litCount > 286 || distCount > 30)
        return false;
    uint8_t precodeLens[kPrecodeSymbols] = {};
    for (unsigned i = 0; i < precodeCount; ++i) {
        unsigned v;
        if (!readBits(br, 3, &v))
            return false;
        precodeLens[kPrecodeOrder[i]] = uint8_t(v);
    }
    if (!buildTable(z.precode, kPrecodeBits, precodeLens, kPrecodeSymbols, kSymbolEntries.precode))
        return false;
    uint8_t lens[286 + 30];
    unsigned total = litCount + distCount;
    for (unsigned i = 0; i < total;) {
        // A precode symbol takes at most 7 bits and its repeat count 7 more.
        if (br.bitsleft < 14 && !refillCareful(br))
            return false;
        uint64_t saved;
        uint32_t e = lookup(br, z.precode, kPrecodeBits, &saved);
        if (e & kInvalid)
            return false;
        unsigned sym = e >> 16;
        if (sym < 16) {
            lens[i++] = uint8_t(sym);
            continue;
        }
        unsigned repeat, value = 0;
        if (sym == 16) {
            if (i == 0)
                return false;
            value = lens[i - 1];
            repeat = 3 + unsigned(lowBits(br.bitbuf, 2));
            dropBits(br, 2);
        } else if (sym == 17) {
            repeat = 3 + unsigned(lowBits(br.bitbuf, 3));
            dropBits(br, 3);
        } else {
            repeat = 11 + unsigned(lowBits(br.bitbuf, 7));
            dropBits(br, 7);
        }
        if (repeat > total - i)
            return false;
        std::memset(lens + i, int(value), repeat);
        i += repeat;
    }
    if (lens[256] == 0)
        return false;  // a block must be able to end
    return buildTable(z.litLen, kLitLenBits, lens, litCount, kSymbolEntries.litLen, true) &&
           buildTable(z.dist, kDistBits, lens + litCount, distCount, kSymbolEntries.dist);
}

void buildFixedTables(Inflater& z)
{
    uint8_t lens[kLitLenSymbols];
    std::memset(lens, 8, 144);
    std::memset(lens + 144, 9, 112);
    std::memset(lens + 256, 7, 24);
    std::memset(lens + 280, 8, 8);
    buildTable(z.litLen, kLitLenBits, lens, kLitLenSymbols, kSymbolEntries.litLen, true);
    uint8_t distLens[kDistSymbols];
    std::memset(distLens, 5, kDistSymbols);
    buildTable(z.dist, kDistBits, distLens, kDistSymbols, kSymbolEntries.dist);
}

// One symbol through the careful path, checking every bound. Sets *endOfBlock at the block's end.
InflateResult carefulSymbol(Inflater& z, bool* endOfBlock)
{
    BitReader& br = z.br;
    if (!refillCareful(br))
        return kInflateBadData;
    uint64_t saved;
    uint32_t e = lookup(br, z.litLen, kLitLenBits, &saved);
    if (e & kLiteral) {
        size_t bytes = (e & kLiteralPair) ? 2 : 1;
        // A pair is formed only from the stream's own next bits, so with one byte of room it
        // overflows too, unless its second code was read from past the end.
        if (size_t(z.outEnd - z.out) < bytes)
            return usedPastEnd(br) ? kInflateBadData : kInflateOutputOverflow;
        z.out[0] = uint8_t(e >> 16);
        if (bytes == 2)
            z.out[1] = uint8_t(e >> 24);
        z.out += bytes;
        return kInflateOk;
    }
    if (e & kEndOfBlock) {
        *endOfBlock = true;
        return kInflateOk;
    }
    if (e & kInvalid)
        return kInflateBadData;
    unsigned length = extraValue(e, saved);
    if (!refillCareful(br))
        return kInflateBadData;
    e = lookup(br, z.dist, kDistBits, &saved);
    if (e & kInvalid)
        return kInflateBadData;
    unsigned distance = extraValue(e, saved);
    if (distance > size_t(z.out - z.outStart) || usedPastEnd(br))
        return kInflateBadData;
    if (length > size_t(z.outEnd - z.out))
        return kInflateOutputOverflow;
    const uint8_t* src = z.out - distance;
    for (unsigned i = 0; i < length; ++i)
        z.out[i] = src[i];
    z.out += length;
    return kInflateOk;
}

// In the fast loop, only the low byte of bitsleft counts: whole entries are subtracted from it
// (their low byte is the number of bits to drop, and bitsleft's low byte never goes below it, so
// nothing borrows from above), which leaves the upper bits meaningless but saves picking the byte
// out of every entry. Shifts take the count modulo 64 as it is.

// decodeSymbol for the literal/length table in the fast loop.
template <bool kBmi2>
ZIBEL_ALWAYS_INLINE uint32_t fastDecode(uint64_t& bitbuf, unsigned& bitsleft,
                                        const uint32_t* litLen, uint64_t& saved)
{
    uint32_t e = litLen[lowBits(bitbuf, kLitLenBits)];
    if (e & kSubtable) {
        bitbuf >>= kLitLenBits;
        bitsleft -= kLitLenBits;
        e = litLen[(e >> 16) + lowBitsBy<kBmi2>(bitbuf, (e >> 8) & 0xF)];
    }
    saved = bitbuf;
    bitbuf >>= e & 63;
    bitsleft -= e;
    return e;
}

// extraValue for a length or distance entry. Bits 12 and 13 are clear in those, so bits 8-13
// give the codeword length as they are, and with BMI2 the entry itself is bzhi's count (its
// low byte).
template <bool kBmi2>
ZIBEL_ALWAYS_INLINE unsigned fastExtraValue(uint32_t e, uint64_t saved)
{
    uint64_t field;
#ifdef ZIBEL_INFLATE_BMI2
    if (kBmi2)
        __asm__("bzhi %2, %1, %0" : "=r"(field) : "r"(saved), "r"(uint64_t(e)));
    else
#endif
        field = lowBits(saved, e & 0xFF);
    return (e >> 16) + unsigned(field >> ((e >> 8) & 63));
}

enum FastExit { kFastLimit, kFastEnd, kFastFailed };

// The fast loop: locals in registers, bounds rechecked once per iteration. Runs while at least
// kFastIn bytes of input and kFastOut bytes of room remain; says why it stopped.
template <bool kBmi2>
ZIBEL_ALWAYS_INLINE FastExit fastLoop(Inflater& z)
{
    BitReader& br = z.br;
    uint64_t bitbuf = br.bitbuf;
    unsigned bitsleft = br.bitsleft;
    const uint8_t* in = br.in;
    const uint8_t* inLimit = br.inEnd - kFastIn;
    uint8_t* out = z.out;
    uint8_t* outLimit = z.outEnd - kFastOut;
    uint8_t* const outStart = z.outStart;
    const uint32_t* litLen = z.litLen;
    const uint32_t* dist = z.dist;
    bool ended = false, failed = false;
    // Branchless refill: load 8 bytes, keep whole bytes up to 56..63 valid bits, and move on by
    // as many bytes as were kept (the rest of the load lies above bitsleft, see BitReader).
    // Refilling right after a refill moves nothing, so the extra one here costs no input.
    // (63 - bitsleft) is ~bitsleft & 63 while bitsleft's low byte is below 64.
    bitbuf |= load64(in) << (bitsleft & 63);
    in += (~bitsleft & 63) >> 3;
    bitsleft |= 56;
    // The main-table entry of the next symbol is looked up before each refill (a refill leaves
    // the low bits as they are), so that the table load overlaps the refill. Every such lookup
    // has at least kLitLenBits valid bits under it.
    uint32_t e = litLen[lowBits(bitbuf, kLitLenBits)];
    for (;;) {
        if (in > inLimit || out > outLimit)
            break;
        bitbuf |= load64(in) << (bitsleft & 63);
        in += (~bitsleft & 63) >> 3;
        bitsleft |= 56;
        if (e & kSubtable) {
            bitbuf >>= kLitLenBits;
            bitsleft -= kLitLenBits;
            e = litLen[(e >> 16) + lowBitsBy<kBmi2>(bitbuf, (e >> 8) & 0xF)];
        }
        uint64_t saved = bitbuf;
        bitbuf >>= e & 63;
        bitsleft -= e;
        if (e & kLiteral) {
            putLiterals(out, e);
            // A literal takes at most 15 bits and a length code with its extra bits 20, so the
            // 56 bits of a refill cover two more symbols after a literal, and three literals
            // leave at least 11 bits for the next lookup.
            e = fastDecode<kBmi2>(bitbuf, bitsleft, litLen, saved);
            if (e & kLiteral) {
                putLiterals(out, e);
                e = fastDecode<kBmi2>(bitbuf, bitsleft, litLen, saved);
                if (e & kLiteral) {
                    putLiterals(out, e);
                    e = litLen[lowBits(bitbuf, kLitLenBits)];
                    // A fourth literal (or pair) from a main-table entry takes at most
                    // kLitLenBits; with twice that left, the lookup after it still has
                    // kLitLenBits valid bits under it.
                    if ((e & kLiteral) && uint8_t(bitsleft) >= 2 * kLitLenBits) {
                        putLiterals(out, e);
                        bitbuf >>= e & 63;
                        bitsleft -= e;
                        e = litLen[lowBits(bitbuf, kLitLenBits)];
                    }
                    continue;
                }
            }
        }
        if (e & (kEndOfBlock | kInvalid)) {
            ended = (e & kEndOfBlock) != 0;
            failed = !ended;
            break;
        }
        unsigned length = fastExtraValue<kBmi2>(e, saved);
        // The distance's main-table entry is looked up before the refill, from the bits
        // already there, so that the refill is not on the path from one table load to
        // the next. A distance takes at most 15 + 13 bits and the lookup after it
        // kLitLenBits: only with fewer left is there a refill, which a match right after
        // the refill above mostly does not need. Only after two long literals can fewer
        // than kDistBits remain; then the entry is looked up again.
        e = dist[lowBits(bitbuf, kDistBits)];
        if (uint8_t(bitsleft) < 28 + kLitLenBits) {
            bool refetch = uint8_t(bitsleft) < kDistBits;
            bitbuf |= load64(in) << (bitsleft & 63);
            in += (~bitsleft & 63) >> 3;
            bitsleft |= 56;
            if (refetch)
                e = dist[lowBits(bitbuf, kDistBits)];
        }
        if (e & kSubtable) {
            bitbuf >>= kDistBits;
            bitsleft -= kDistBits;
            e = dist[(e >> 16) + lowBitsBy<kBmi2>(bitbuf, (e >> 8) & 0xF)];
        }
        saved = bitbuf;
        bitbuf >>= e & 63;
        bitsleft -= e;
        unsigned distance = fastExtraValue<kBmi2>(e, saved);
        if ((e & kInvalid) || distance > size_t(out - outStart)) {
            failed = true;
            break;
        }
        copyMatchFast(out, distance, length);
        out += length;
        e = litLen[lowBits(bitbuf, kLitLenBits)];
    }
    br.bitbuf = bitbuf;
    br.bitsleft = bitsleft & 0xFF;
    br.in = in;
    z.out = out;
    return failed ? kFastFailed : ended ? kFastEnd : kFastLimit;
}

// The same loop compiled for processors with BMI2, whose shifts and bit extractions by a
// register amount take one instruction each, without tying up the cl register. It runs only
// where the processor reports BMI2; the arithmetic, and so the output, is the same.
#ifdef ZIBEL_INFLATE_BMI2
__attribute__((target("bmi2"))) FastExit fastLoopBmi2(Inflater& z)
{
    return fastLoop<true>(z);
}
FastExit fastLoopPlain(Inflater& z)
{
    return fastLoop<false>(z);
}
#endif

// Decodes the symbols of one Huffman block up to its end-of-block code.
InflateResult readHuffmanBlock(Inflater& z)
{
    BitReader& br = z.br;
#ifdef ZIBEL_INFLATE_BMI2
    FastExit (*const fast)(Inflater&) =
        __builtin_cpu_supports("bmi2") ? fastLoopBmi2 : fastLoopPlain;
#endif
    for (;;) {
        if (size_t(br.inEnd - br.in) >= kFastIn && size_t(z.outEnd - z.out) >= kFastOut) {
#ifdef ZIBEL_INFLATE_BMI2
            FastExit exit = fast(z);
#else
            FastExit exit = fastLoop<false>(z);
#endif
            if (exit == kFastFailed)
                return kInflateBadData;
            if (exit == kFastEnd)
                return kInflateOk;
            continue;
        }
        bool endOfBlock = false;
        InflateResult step = carefulSymbol(z, &endOfBlock);
        if (step != kInflateOk || endOfBlock)
            return step;
    }
}

}  // namespace

InflateResult inflateZlib(const InflateSource& source, uint8_t* out, size_t outSize)
{
    std::unique_ptr<Inflater> z(new (std::nothrow) Inflater);
    if (!z)
        return kInflateNoMemory;
    z->br.source = &source;
    z->br.in = source.data;
    z->br.inEnd = source.data + source.size;
    z->outStart = z->out = out;
    z->outEnd = out + outSize;
    BitReader& br = z->br;

    unsigned cmf, flg;
    if (!readBits(br, 8, &cmf) || !readBits(br, 8, &flg) || usedPastEnd(br))
        return kInflateBadData;
    if ((cmf & 0x0F) != 8 || (cmf >> 4) > 7 || (flg & 0x20))
        return kInflateBadData;

    bool fixedBuilt = false;
    for (unsigned final = 0; !final;) {
        unsigned type;
        if (!readBits(br, 1, &final) || !readBits(br, 2, &type))
            return kInflateBadData;
        InflateResult block;
        if (type == 0) {
            block = readStoredBlock(*z);
        } else if (type == 1) {
            if (!fixedBuilt)
                buildFixedTables(*z);
            fixedBuilt = true;
            block = readHuffmanBlock(*z);
        } else if (type == 2) {
            if (!readDynamicHeader(*z))
                return kInflateBadData;
            fixedBuilt = false;
            block = readHuffmanBlock(*z);
        } else {
            return kInflateBadData;
        }
        if (block != kInflateOk)
            return block;
    }
    // Every bit used must have been real input.
    if (usedPastEnd(br))
        return kInflateBadData;
    return z->out == z->outEnd ? kInflateOk : kInflateOutputNotFilled;
}

const char* inflateResultText(InflateResult result)
{
    switch (result) {
    case kInflateOk: return "no error";
    case kInflateBadData: return "damaged or cut-off zlib stream";
    case kInflateOutputNotFilled: return "the stream ended before the output was filled";
    case kInflateOutputOverflow: return "the stream holds more bytes than the output takes";
    case kInflateNoMemory: return "no memory for the decoding tables";
    }
    return "unknown result";
}
