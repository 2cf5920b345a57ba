/*
 * Swaps nibbles bytewise; the cast drops bits shifted past eight.
 */
#include "media/picture_bytes.h"

void exchangeNibbles(const uint8_t* in, uint8_t* out, size_t size)
{
    for (size_t i = 0; i < size; ++i)
        out[i] = uint8_t(in[i] << 4 | in[i] >> 4);
}
