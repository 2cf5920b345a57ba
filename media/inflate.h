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

// Inflates one zlib stream (RFC 1950 header, RFC 1951 deflate blocks) into out[0, outSize).
// Succeeds only if the stream is well formed and its final block ends with the output exactly
// full. The header's check bits and the Adler-32 trailer are not verified; the trailer may be
// missing. Never reads outside the pieces and never writes outside the output.
bool inflateZlib(const InflateSource& source, uint8_t* out, size_t outSize);
