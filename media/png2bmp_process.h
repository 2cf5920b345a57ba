#pragma once
#include <cstddef>
#include <cstdint>

// What the png2bmp process does around the decoding, in one place so that bench/png2bmp_libpng,
// the same job done with libpng, links the same and is measured on equal terms (Linux only; the
// Windows build compiles none of it).
//
// Linking png2bmp_process.cpp into a program also replaces its global operator new and delete:
// a block of 2 MB or more gets a mapping of its own that starts on a 2 MB boundary and is
// advised for transparent huge pages, so that the kernel fills a 9 MB buffer in a handful of
// 2 MB faults rather than some 2,200 faults of 4 KB. Smaller blocks come from malloc.

// Maps the file at path read-only and gives its bytes (none for an empty file); on failure prints
// "PATH: REASON" to stderr and returns false. The mapping lasts until the process ends.
bool mapInputFile(const char* path, const uint8_t** data, size_t* size);

// Writes a BMP file: the 14-byte file header, then info[0, infoSize) (the BITMAPINFO) and
// bits[0, bitsSize) (the rows), in one writev. A regular file (or a new name) is written as a
// temporary file beside it and renamed over it, so that a failure leaves the old file or none,
// never half of one. Anything else (a pipe, /dev/stdout) is written in place. On failure, prints
// "PROGRAM: cannot write PATH: REASON" to stderr and returns false.
bool writeBmpFile(const char* program, const char* path, const uint8_t* info, size_t infoSize,
                  const uint8_t* bits, size_t bitsSize);
