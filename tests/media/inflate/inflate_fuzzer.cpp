// Differential fuzzing of the inflater against zlib. The first byte picks the size of the pieces
// the stream is cut into (as IDAT chunks would cut it); the rest is the zlib stream. Whatever zlib
// inflates completely, ours must inflate to the same bytes, and must call an output one byte
// longer not filled and one byte shorter overflowed.
#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "media/inflate.h"

namespace {

struct Pieces {
    const uint8_t* data;
    size_t size, pieceSize, next;
};

bool nextPiece(void* context, const uint8_t** data, size_t* size)
{
    Pieces* p = static_cast<Pieces*>(context);
    if (p->next >= p->size)
        return false;
    *data = p->data + p->next;
    *size = p->size - p->next < p->pieceSize ? p->size - p->next : p->pieceSize;
    p->next += *size;
    return true;
}

InflateResult inflateInPieces(const uint8_t* stream, size_t size, size_t pieceSize,
                              std::vector<uint8_t>* out)
{
    Pieces p{stream, size, pieceSize, 0};
    const uint8_t* first = stream;
    size_t firstSize = 0;
    nextPiece(&p, &first, &firstSize);
    InflateSource source{first, firstSize, nextPiece, &p};
    return inflateZlib(source, out->data(), out->size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    size_t pieceSize = size_t(data[0]) * 37 + 1;
    const uint8_t* stream = data + 1;
    size_t streamSize = size - 1;

    // zlib inflates into one buffer for the whole run: a fresh 1 MiB vector for each input took
    // longer than the inflating.
    static std::vector<uint8_t> expected(1 << 20);
    z_stream z{};
    inflateInit(&z);
    z.next_in = const_cast<Bytef*>(stream);
    z.avail_in = uInt(streamSize);
    z.next_out = expected.data();
    z.avail_out = uInt(expected.size());
    int status = inflate(&z, Z_FINISH);
    size_t produced = z.total_out;
    inflateEnd(&z);

    if (status != Z_STREAM_END) {
        // Ours may accept what zlib refuses (it checks no Adler-32), but must stay in bounds.
        std::vector<uint8_t> out(1000);
        inflateInPieces(stream, streamSize, pieceSize, &out);
        return 0;
    }
    // Compared as ranges: an empty stream leaves out.data() null, which memcmp must not see.
    std::vector<uint8_t> out(produced);
    if (inflateInPieces(stream, streamSize, pieceSize, &out) != kInflateOk ||
        !std::equal(out.begin(), out.end(), expected.begin()))
        std::abort();
    // One byte of room too many or too few.
    std::vector<uint8_t> longer(produced + 1);
    if (inflateInPieces(stream, streamSize, pieceSize, &longer) != kInflateOutputNotFilled)
        std::abort();
    if (produced > 0) {
        std::vector<uint8_t> shorter(produced - 1);
        if (inflateInPieces(stream, streamSize, pieceSize, &shorter) != kInflateOutputOverflow)
            std::abort();
    }
    return 0;
}
