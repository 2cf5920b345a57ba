// Differential fuzzing of the inflater against zlib. The first byte picks the size of the pieces
// the stream is cut into (as IDAT chunks would cut it); the rest is the zlib stream. Whatever zlib
// inflates completely, ours must inflate to the same bytes.
#include <zlib.h>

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    size_t pieceSize = size_t(data[0]) * 37 + 1;
    const uint8_t* stream = data + 1;
    size_t streamSize = size - 1;

    std::vector<uint8_t> expected(1 << 20);
    z_stream z{};
    inflateInit(&z);
    z.next_in = const_cast<Bytef*>(stream);
    z.avail_in = uInt(streamSize);
    z.next_out = expected.data();
    z.avail_out = uInt(expected.size());
    int status = inflate(&z, Z_FINISH);
    size_t produced = z.total_out;
    inflateEnd(&z);

    // Ours on exactly the size zlib produced (or on a small buffer when zlib failed).
    size_t outSize = status == Z_STREAM_END ? produced : 1000;
    std::vector<uint8_t> out(outSize);
    Pieces p{stream, streamSize, pieceSize, 0};
    const uint8_t* first = stream;
    size_t firstSize = 0;
    nextPiece(&p, &first, &firstSize);
    InflateSource source{first, firstSize, nextPiece, &p};
    bool ok = inflateZlib(source, out.data(), out.size());
    // Compared as vectors: an empty stream leaves out.data() null, which memcmp must not see.
    expected.resize(produced);
    if (status == Z_STREAM_END && (!ok || out != expected))
        std::abort();
    return 0;
}
