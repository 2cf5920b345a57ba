// The inflater against zlib: every kind of block zlib writes, input cut into pieces of every
// awkward size, and hand-built broken streams.
#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

#include "media/inflate.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes compressWith(const Bytes& data, int level, int strategy)
{
    z_stream z{};
    deflateInit2(&z, level, Z_DEFLATED, 15, 9, strategy);
    Bytes out(deflateBound(&z, uLong(data.size())) + 16);
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = uInt(data.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// Serves a stream in pieces of a fixed size, as a run of IDAT chunks would.
struct Pieces {
    const Bytes* stream;
    size_t pieceSize;
    size_t next;
};

bool nextPiece(void* context, const uint8_t** data, size_t* size)
{
    Pieces* p = static_cast<Pieces*>(context);
    if (p->next >= p->stream->size())
        return false;
    *data = p->stream->data() + p->next;
    *size = std::min(p->pieceSize, p->stream->size() - p->next);
    p->next += *size;
    return true;
}

InflateResult inflateInPieces(const Bytes& stream, size_t pieceSize, Bytes* out)
{
    Pieces p{&stream, pieceSize, 0};
    const uint8_t* first = nullptr;
    size_t firstSize = 0;
    nextPiece(&p, &first, &firstSize);
    InflateSource source{first, firstSize, nextPiece, &p};
    return inflateZlib(source, out->data(), out->size());
}

// What zlib makes of a stream, given room for outLimit bytes: its status, its message (empty
// when it gives none) and what it inflated.
struct ZlibOutcome {
    int status;
    std::string message;
    Bytes out;
};

ZlibOutcome inflateWithZlib(const Bytes& stream, size_t outLimit)
{
    ZlibOutcome r;
    r.out.resize(outLimit + 1);
    z_stream z{};
    inflateInit(&z);
    z.next_in = const_cast<Bytef*>(stream.data());
    z.avail_in = uInt(stream.size());
    z.next_out = r.out.data();
    z.avail_out = uInt(r.out.size());
    r.status = inflate(&z, Z_FINISH);
    r.message = z.msg ? z.msg : "";
    r.out.resize(z.total_out);
    inflateEnd(&z);
    return r;
}

std::string resultName(InflateResult r)
{
    return inflateResultText(r);
}

Bytes sampleData(const std::string& kind)
{
    std::mt19937 rng(7);
    Bytes d;
    if (kind == "random") {
        for (int i = 0; i < 70000; ++i)
            d.push_back(uint8_t(rng()));
    } else if (kind == "zeros") {
        d.assign(300000, 0);
    } else if (kind == "text") {
        const char* words[] = {"quiz ", "image ", "bravo ", "faux ", "presque ", "anagramme\n"};
        while (d.size() < 120000) {
            const char* w = words[rng() % 6];
            d.insert(d.end(), w, w + std::char_traits<char>::length(w));
        }
    } else if (kind == "short periods") {
        // Runs repeating every 2 to 7 bytes, like flat areas of filtered pixel rows.
        while (d.size() < 100000) {
            unsigned period = 2 + rng() % 6, run = 10 + rng() % 300;
            uint8_t pattern[7];
            for (auto& b : pattern)
                b = uint8_t(rng());
            for (unsigned i = 0; i < run; ++i)
                d.push_back(pattern[i % period]);
            if (rng() % 3 == 0)
                d.push_back(uint8_t(rng()));
        }
    } else if (kind == "one byte") {
        d.push_back(42);
    }
    return d;
}

TEST(Inflate, MatchesZlibForEveryBlockKindAndPieceSize)
{
    struct Strategy {
        const char* name;
        int level, strategy;
    } strategies[] = {{"stored", 0, Z_DEFAULT_STRATEGY},
                      {"level 1", 1, Z_DEFAULT_STRATEGY},
                      {"level 6", 6, Z_DEFAULT_STRATEGY},
                      {"level 9", 9, Z_DEFAULT_STRATEGY},
                      {"fixed", 6, Z_FIXED},
                      {"huffman only", 6, Z_HUFFMAN_ONLY},
                      {"rle", 6, Z_RLE}};
    for (const char* kind : {"random", "zeros", "text", "short periods", "one byte", "empty"}) {
        Bytes data = sampleData(kind);
        for (const Strategy& s : strategies) {
            Bytes stream = compressWith(data, s.level, s.strategy);
            for (size_t piece : {size_t(1), size_t(7), size_t(8192), stream.size()}) {
                SCOPED_TRACE(std::string(kind) + ", " + s.name + ", pieces of " +
                             std::to_string(piece));
                Bytes out(data.size());
                ASSERT_EQ(resultName(inflateInPieces(stream, piece, &out)), resultName(kInflateOk));
                ASSERT_EQ(out, data);
            }
        }
    }
}

TEST(Inflate, OutputMustBeFilledExactly)
{
    // Matches at the end (text) and literals at the end (stored, one byte) reach the output's end
    // by different paths.
    struct Case {
        const char* kind;
        int level;
    } cases[] = {{"text", 6}, {"text", 0}, {"one byte", 6}, {"random", 1}};
    for (const Case& c : cases) {
        Bytes data = sampleData(c.kind);
        Bytes stream = compressWith(data, c.level, Z_DEFAULT_STRATEGY);
        for (size_t piece : {size_t(1), stream.size()}) {
            SCOPED_TRACE(std::string(c.kind) + ", level " + std::to_string(c.level) +
                         ", pieces of " + std::to_string(piece));
            Bytes shorter(data.size() - 1), longer(data.size() + 1);
            EXPECT_EQ(resultName(inflateInPieces(stream, piece, &shorter)),
                      resultName(kInflateOutputOverflow));
            EXPECT_EQ(resultName(inflateInPieces(stream, piece, &longer)),
                      resultName(kInflateOutputNotFilled));
        }
    }
}

TEST(Inflate, TruncatedStreamsFailUntilTheLastBlockIsComplete)
{
    Bytes data = sampleData("short periods");
    data.resize(20000);
    for (int level : {0, 6}) {
        Bytes stream = compressWith(data, level, Z_DEFAULT_STRATEGY);
        size_t deflateEnd = stream.size() - 4;  // the Adler-32 trailer is not needed
        for (size_t n = 0; n <= stream.size(); ++n) {
            Bytes cut(stream.begin(), stream.begin() + n), out(data.size());
            EXPECT_EQ(resultName(inflateInPieces(cut, 5, &out)),
                      resultName(n >= deflateEnd ? kInflateOk : kInflateBadData))
                << "level " << level << ", cut at " << n;
        }
    }
}

// Writes bits least significant first, as deflate packs them.
struct BitWriter {
    Bytes bytes;
    unsigned used = 8;
    BitWriter()
    {
        bytes.push_back(0x78);  // zlib header: deflate, 32 KB window
        bytes.push_back(0x01);
    }
    void bits(unsigned value, unsigned count)
    {
        for (unsigned i = 0; i < count; ++i) {
            if (used == 8) {
                bytes.push_back(0);
                used = 0;
            }
            bytes.back() |= uint8_t(((value >> i) & 1) << used++);
        }
    }
    // A Huffman code is sent most significant bit first.
    void code(unsigned value, unsigned length)
    {
        for (unsigned i = length; i-- > 0;)
            bits((value >> i) & 1, 1);
    }
    // A dynamic block header for the given code lengths, sent with a precode that gives each of
    // the lengths 0..15 a 4-bit code (code = the length).
    void dynamicHeader(const Bytes& litLens, const Bytes& distLens)
    {
        bits(1, 1);
        bits(2, 2);
        bits(unsigned(litLens.size() - 257), 5);
        bits(unsigned(distLens.size() - 1), 5);
        bits(15, 4);
        const int order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
        for (int s : order)
            bits(s < 16 ? 4 : 0, 3);
        for (uint8_t l : litLens)
            code(l, 4);
        for (uint8_t l : distLens)
            code(l, 4);
    }
    // The Adler-32 of what the stream inflates to, which zlib wants and ours does not.
    void trailer(const Bytes& content)
    {
        uLong a = adler32(1, content.data(), uInt(content.size()));
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(uint8_t(a >> shift));
    }
};

TEST(Inflate, BrokenStreamsAreRefused)
{
    // An incomplete code: the end of block has code 0, and 1 is left unused. zlib allows no other
    // incomplete literal/length code.
    Bytes litEndOnly(257, 0);
    litEndOnly[256] = 1;
    BitWriter unusedCode;
    unusedCode.dynamicHeader(litEndOnly, {1});
    unusedCode.code(1, 1);
    BitWriter noEndOfBlock;
    Bytes litNoEnd(257, 0);
    litNoEnd['A'] = 1;
    litNoEnd['B'] = 1;
    noEndOfBlock.dynamicHeader(litNoEnd, {1});
    BitWriter overSubscribed;
    overSubscribed.dynamicHeader(Bytes(257, 1), {1});
    BitWriter tooFar;  // fixed block starting with a match of 3 bytes at distance 1
    tooFar.bits(1, 1);
    tooFar.bits(1, 2);
    tooFar.code(1, 7);
    tooFar.code(0, 5);
    tooFar.code(0, 7);
    BitWriter tooManyLengths;
    tooManyLengths.bits(1, 1);
    tooManyLengths.bits(2, 2);
    tooManyLengths.bits(30, 5);
    tooManyLengths.bits(0, 5);
    tooManyLengths.bits(0, 4);
    BitWriter badDistanceSymbol;  // fixed block: literal, then length 3 at distance code 30
    badDistanceSymbol.bits(1, 1);
    badDistanceSymbol.bits(1, 2);
    badDistanceSymbol.code(0x30 + 'A', 8);
    badDistanceSymbol.code(1, 7);
    badDistanceSymbol.code(30, 5);

    // zlib is the control: it refuses each stream too, and where it says why, for the same fault.
    // The headers' check bits are right, as zlib checks them first.
    struct Case {
        const char* what;
        Bytes stream;
        size_t outSize;
        const char* zlibMessage;  // "" where zlib gives no message
    } cases[] = {
        {"compression method 7", {0x77, 0x09, 0x03, 0x00}, 0, "unknown compression method"},
        {"window field 8", {0x88, 0x1C, 0x03, 0x00}, 0, "invalid window size"},
        {"preset dictionary", {0x78, 0x20, 0, 0, 0, 0, 0x03, 0x00}, 0, ""},
        {"block type 3", {0x78, 0x01, 0x07}, 1, "invalid block type"},
        {"stored length check",
         {0x78, 0x01, 0x01, 0x01, 0x00, 0x00, 0x00, 0x41},
         1,
         "invalid stored block lengths"},
        {"unused code of an incomplete code", unusedCode.bytes, 1, "invalid literal/length code"},
        {"no end of block code", noEndOfBlock.bytes, 1, "invalid code -- missing end-of-block"},
        {"over-subscribed code", overSubscribed.bytes, 1, "invalid literal/lengths set"},
        {"distance before the start", tooFar.bytes, 3, "invalid distance too far back"},
        {"286 + 2 length codes", tooManyLengths.bytes, 1, "too many length or distance symbols"},
        {"distance symbol 30", badDistanceSymbol.bytes, 4, "invalid distance code"},
        {"empty input", {}, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes out(c.outSize);
        EXPECT_EQ(resultName(inflateInPieces(c.stream, 3, &out)), resultName(kInflateBadData));
        ZlibOutcome zlib = inflateWithZlib(c.stream, c.outSize);
        EXPECT_NE(zlib.status, Z_STREAM_END);
        EXPECT_EQ(zlib.message, c.zlibMessage);
    }
    // Twins of the hand-built streams without their fault: both inflaters take them.
    Bytes litA(257, 0);
    litA['A'] = 1;
    litA[256] = 1;
    BitWriter dynamic;
    dynamic.dynamicHeader(litA, {1});
    dynamic.code(0, 1);
    dynamic.code(1, 1);
    BitWriter fixedMatch;  // literal 'A', then 3 bytes at distance 1, end of block
    fixedMatch.bits(1, 1);
    fixedMatch.bits(1, 2);
    fixedMatch.code(0x30 + 'A', 8);
    fixedMatch.code(1, 7);
    fixedMatch.code(0, 5);
    fixedMatch.code(0, 7);
    struct Good {
        const char* what;
        BitWriter writer;
        Bytes content;
    } goods[] = {{"dynamic block", dynamic, {'A'}},
                 {"fixed block", fixedMatch, {'A', 'A', 'A', 'A'}}};
    for (Good& g : goods) {
        SCOPED_TRACE(g.what);
        g.writer.trailer(g.content);
        Bytes out(g.content.size());
        EXPECT_EQ(resultName(inflateInPieces(g.writer.bytes, 3, &out)), resultName(kInflateOk));
        EXPECT_EQ(out, g.content);
        ZlibOutcome zlib = inflateWithZlib(g.writer.bytes, g.content.size());
        EXPECT_EQ(zlib.status, Z_STREAM_END) << zlib.message;
        EXPECT_EQ(zlib.out, g.content);
    }
}

// Symbols of a fixed-code block, with the length and distance tables of the format.
struct FixedBlock {
    BitWriter w;
    FixedBlock()
    {
        w.bits(1, 1);  // final
        w.bits(1, 2);  // fixed codes
    }
    void literal(uint8_t v)
    {
        if (v < 144)
            w.code(0x30 + v, 8);
        else
            w.code(0x190 + (v - 144), 9);
    }
    void match(unsigned length, unsigned distance)
    {
        static const unsigned lengthBase[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                67, 83, 99, 115, 131, 163, 195, 227, 258};
        static const unsigned distBase[30] = {1,    2,    3,    4,     5,     7,    9,    13,
                                              17,   25,   33,   49,    65,    97,   129,  193,
                                              257,  385,  513,  769,   1025,  1537, 2049, 3073,
                                              4097, 6145, 8193, 12289, 16385, 24577};
        unsigned l = 28;
        while (lengthBase[l] > length)
            --l;
        unsigned symbol = 257 + l;
        if (symbol < 280)
            w.code(symbol - 256, 7);
        else
            w.code(0xC0 + (symbol - 280), 8);
        unsigned lengthExtra = l < 8 || l == 28 ? 0 : (l - 4) / 4;
        w.bits(length - lengthBase[l], lengthExtra);
        unsigned d = 29;
        while (distBase[d] > distance)
            --d;
        w.code(d, 5);
        w.bits(distance - distBase[d], d < 4 ? 0 : (d - 2) / 2);
    }
    void end() { w.code(0, 7); }
};

TEST(Inflate, MatchesOfEveryLengthAtShortDistances)
{
    // Distances below 8 repeat a pattern shorter than a word, each with its own way of copying;
    // every length follows a few literals, and a literal after each match shows what the copy
    // wrote past its end is overwritten. The streams are long enough for the fast loop.
    for (unsigned distance = 1; distance <= 9; ++distance) {
        SCOPED_TRACE("distance " + std::to_string(distance));
        FixedBlock block;
        Bytes expected;
        uint8_t next = 1;
        for (unsigned length = 3; length <= 258; ++length) {
            for (unsigned i = 0; i < distance; ++i, next = uint8_t(next * 5 + 3)) {
                block.literal(next);
                expected.push_back(next);
            }
            block.match(length, distance);
            for (unsigned i = 0; i < length; ++i)
                expected.push_back(expected[expected.size() - distance]);
            block.literal(0xAA);
            expected.push_back(0xAA);
        }
        block.end();
        block.w.trailer(expected);
        Bytes out(expected.size());
        ASSERT_EQ(resultName(inflateInPieces(block.w.bytes, block.w.bytes.size(), &out)),
                  resultName(kInflateOk));
        EXPECT_EQ(out, expected);
        ZlibOutcome zlib = inflateWithZlib(block.w.bytes, expected.size());
        EXPECT_EQ(zlib.out, expected) << zlib.message;
    }
}

}  // namespace
