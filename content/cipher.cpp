/*
 * XORs a block in place with a cycling key.
 */
#include "content/cipher.h"

int decipherBlock(unsigned char* block, int length, const unsigned char* key, int keyLength,
                  int position)
{
    if (!key || keyLength < 1)
        return position;
    position %= keyLength;
    // The remainder keeps the sign: with keyLength 5, position -7 becomes -2, then 3.
    if (position < 0)
        position += keyLength;
    if (!block)
        return position;
    for (int i = 1; i < length; ++i) {
        block[i] ^= key[position];
        if (++position == keyLength)
            position = 0;
    }
    return position;
}
