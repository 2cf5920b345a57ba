// The XOR cipher of quiz blocks. Enciphering and deciphering are the same operation.
#pragma once

// XORs bytes 1 to length - 1 of the block with the key, one key byte per block byte, starting at
// key position `position` and going back to 0 when the position reaches keyLength. Byte 0 is never
// changed. Returns the key position after the last byte, so that a later block can go on from it.
// A position outside the key is first brought into it (modulo keyLength). With no key
// (keyLength < 1) nothing is changed and `position` comes back as given.
int decipherBlock(unsigned char* block, int length, const unsigned char* key, int keyLength,
                  int position);
