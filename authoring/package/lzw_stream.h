// Rewrites of an LZW stream that leave its decoded bytes unchanged.
#pragma once

#include <cstddef>
#include <vector>

// Returns the stream with `count` reset codes (258) inserted right after its first code. Right
// after the first code the dictionary is still empty and the width is 9, so each reset changes
// nothing the decoder builds, but every later code moves by 9 bits: enciphered with the same key,
// the stream's bytes come out different. The builder uses this when an enciphered block would
// happen to expand without being deciphered. A stream that cannot be read is returned unchanged.
std::vector<unsigned char> insertResetCodes(const std::vector<unsigned char>& stream, int count);
