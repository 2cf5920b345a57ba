#pragma once
#include <cstddef>
#include <cstdint>

// Picture resources are stored with the two 4-bit halves of every byte exchanged (0x1F is stored
// as 0xF1). The transform is its own inverse; this writes the exchanged bytes of in[0, size) to
// out, leaving in untouched (it is read-only resource memory).
void exchangeNibbles(const uint8_t* in, uint8_t* out, size_t size);
