// The LZW decoder that expands every compressed block of a quiz (the built-in block, the quiz
// package and the reward codes).
//
// Stream format, shared with the authoring side's encoder (authoring/package/lzw_encoder.h):
//   codes 0-255     the single byte of that value
//   code 256        end of data
//   code 257        the code width grows by one bit from the next code on
//   code 258        dictionary reset: next free code back to 259, width back to 9; the current
//                   string stays, so the next ordinary code still adds an entry
//   codes 259-4095  dictionary strings, in the order they were added
// The width starts at 9 bits and never grows by itself. Codes are packed most significant bit
// first, without gaps; bits after the end code are ignored.
#pragma once

#include <cstddef>

enum LzwResult {
    kLzwOk = 0,
    kLzwOutOfMemory = -4,
    kLzwTruncated = -5,  // empty input, or input that ends before the first code is complete
    kLzwInvalid = -7,    // malformed stream, or one beyond the limits below
};

// Limits of one stream. Streams beyond them are refused with kLzwInvalid (see lzw.cpp).
constexpr int kLzwMaxInputBytes = 32768;
constexpr int kLzwMaxOutputBytes = 30000;
constexpr int kLzwMaxStringBytes = 4096;
constexpr int kLzwFirstFreeCode = 259;
constexpr int kLzwLastCode = 4095;

// Expands one block. On kLzwOk the decoded bytes and their count are handed back in *output and
// *outputLength. After kLzwTruncated, kLzwInvalid, or kLzwOutOfMemory raised while adding a
// dictionary string, the bytes decoded so far are handed back too; after kLzwOutOfMemory during
// the setup nothing is handed back and *output, *outputLength are left as they were. A handed-back
// buffer comes from std::malloc (at least 30000 bytes, not zero-terminated) and the caller frees it
// with std::free. Callers treat every non-zero result as failure.
// Not reentrant: the decoder's state is module-level, one decoding at a time.
int decodeLzw(const unsigned char* input, int inputLength, unsigned char** output,
              int* outputLength);

// Whether a stream expands: decodeLzw returns kLzwOk for it. The decoded bytes are dropped.
bool lzwExpands(const unsigned char* input, int inputLength);

// Frees the dictionary strings, the dictionary, the current and scratch strings and the input copy.
// decodeLzw calls it on every path before returning; the output buffer is never touched. Safe to
// call at any time, and more than once.
void releaseLzwState();

// Tells the user that the output buffer could not be allocated: a message box in the player
// (lzw_notice_win.cpp), nothing in every other program (lzw_notice_none.cpp).
void showLzwOutOfMemoryNotice();

// Test seam: every allocation of the decoder goes through this function (std::malloc when none is
// set, or after setting nullptr). Whatever it returns must be freeable with std::free, since the
// output buffer is handed to callers who free it so.
using LzwAllocator = void* (*)(std::size_t size);
void setLzwAllocator(LzwAllocator allocator);
