// The LZW encoder of the authoring tool: writes streams that the player's decoder (content/lzw.h)
// expands back to the same bytes.
#pragma once

#include <cstddef>
#include <vector>

// Encodes `size` bytes. The stream starts with a literal code, sends 257 before any code that
// needs one more bit than the current width, 258 before the dictionary would take entry 4095, and
// ends with 256; codes are packed most significant bit first and the last byte is padded with
// zero bits.
//
// Empty input gives an empty vector: a stream always starts with one literal byte, so zero bytes
// cannot be expressed, and the decoder refuses an empty stream (kLzwTruncated). Callers that may
// see empty data must refuse it themselves.
//
// Any size is encoded, but the player expands at most kLzwMaxOutputBytes from a stream of at most
// kLzwMaxInputBytes; callers check both before storing a stream.
std::vector<unsigned char> encodeLzw(const unsigned char* data, std::size_t size);
