// Byte-level text operations from which the verdicts are built. Texts are zero-terminated code page
// 1252 strings in 260-byte buffers (at most 259 bytes of content). Nothing here allocates.
#pragma once

#include <cstdint>

#include "content/quiz_state.h"

// The edit-distance table: row = position in the first text, column = position in the second.
// One table (270,400 bytes) serves every distance of one judgement; it lives with the caller.
struct EditDistanceTable {
    std::int32_t cells[kTextSize][kTextSize];
};

// Removes leading and trailing spaces (byte 32 only) in place; inner spaces stay as they are.
void trimSpaces(char* text);

// Lowers every byte in a-z and in 224-255 by 32, in place. The rule is numeric, so it also maps
// 247 (division sign) to 215 (multiplication sign) and 255 (y diaeresis) to 223 (sharp s), and leaves
// 154, 156 and 158 (s caron, oe, z caron) alone.
void foldToUpper(char* text);

// Levenshtein distance over bytes (insertion, deletion, substitution cost 1). Texts are read up to
// 259 bytes.
int editDistance(const char* a, const char* b, EditDistanceTable& table);

// Bubble sort of the text's bytes in ascending order of their signed 8-bit values, in place.
void sortBytes(char* text);

// True when both texts hold the same bytes with the same counts: sorted copies at distance 0.
bool sameLetters(const char* a, const char* b, EditDistanceTable& table);

// Searches the shorter text inside the longer one. When second is shorter than first the two
// buffers exchange their contents, and the exchange stays. Returns 2 when first (in the caller's
// order) was found in second, -2 when second was found in first, 0 when the search failed, and +1
// or -1 when the shorter text is empty. A failed run resumes where it broke off, so an occurrence
// that starts inside a broken run is missed ("AAB" is not found in "AAAB").
int containmentTest(char (&first)[kTextSize], char (&second)[kTextSize]);

// Separators (apostrophe, space, hyphen) plus one. An exclamation mark hides the byte after it.
int countWords(const char* text);
