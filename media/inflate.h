#pragma once
#include <cstddef>
#include <cstdint>

// Compressed bytes can arrive in several pieces (a PNG's run of IDAT chunks). The inflater starts
// with the first piece and asks nextPiece for the following one when it is used up; nextPiece
// returns false when there is none. Nothing is copied: pieces are read where they lie.
struct InflateSource {
    const uint8_t* data;
    size_t size;
    bool (*nextPiece)(void* context, const uint8_t** data, size_t* size);
    void* context;
};

enum InflateResult {
    kInflateOk = 0,       // the final block ended with the output exactly full
    kInflateBadData = 1,  // not a well-formed stream, or one cut off before its final block ends
    kInflateOutputNotFilled = 2,  // a well-formed stream that ends before the output is full
    kInflateOutputOverflow = 3,   // a stream that holds more bytes than the output takes
    kInflateNoMemory = 4,         // the decoding tables cannot be allocated
};

// A short English description of a result, for tools and test failure messages.
const char* inflateResultText(InflateResult result);

// Inflates one zlib stream (RFC 1950 header, RFC 1951 deflate blocks) into out[0, outSize).
// The header's check bits and the Adler-32 trailer are not verified; the trailer may be missing.
// Never reads outside the pieces and never writes outside the output; after a failure the output
// holds whatever was inflated before it.
InflateResult inflateZlib(const InflateSource& source, uint8_t* out, size_t outSize);
