#pragma once
// A PNG file in memory read with libpng: the reference that the PNG decoder's tests and the
// benchmarks hold the player's decoder to. Header only, so that each program compiles it against
// the libpng it links (Debian's, or the one bench/build_peers.sh builds).
#include <png.h>

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstring>

// What libpng checks as it reads. kSkipChecksums: neither the chunks' CRCs nor the Adler-32 of
// the compressed data, which the player's decoder does not check either.
enum class LibpngChecks { kAll, kSkipChecksums };

namespace libpng_reader {

struct MemoryFile {
    const uint8_t* data;
    size_t size;
    size_t at;
};

// libpng's read callback: the next bytes of the file, never past its end.
inline void readFromMemory(png_structp p, png_bytep out, png_size_t length)
{
    auto* file = static_cast<MemoryFile*>(png_get_io_ptr(p));
    if (length > file->size - file->at)
        png_error(p, "the file ends early");
    std::memcpy(out, file->data + file->at, length);
    file->at += length;
}

}  // namespace libpng_reader

// Reads the PNG file in data[0, size) with libpng. Once the file's header is read,
// transform(png, info) asks for the conversions wanted (png_set_...); interlaced pictures are
// always read whole. Once libpng knows its output rows, rows(png, info) returns where each of the
// png_get_image_height() rows goes, or nullptr to stop. False when libpng reports an error (a file
// that ends early is one) or rows returns nullptr.
//
// libpng's errors leave through longjmp: transform and rows call libpng's get and set functions
// only, which report none, and keep what they allocate outside themselves.
template <class Transform, class Rows>
bool readPngWithLibpng(const uint8_t* data, size_t size, LibpngChecks checks, Transform&& transform,
                       Rows&& rows)
{
    png_structp p = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!p)
        return false;
    png_infop info = png_create_info_struct(p);
    libpng_reader::MemoryFile file{data, size, 0};
    if (!info || setjmp(png_jmpbuf(p))) {
        png_destroy_read_struct(&p, &info, nullptr);
        return false;
    }
    png_set_read_fn(p, &file, libpng_reader::readFromMemory);
    if (checks == LibpngChecks::kSkipChecksums) {
        png_set_crc_action(p, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#ifdef PNG_IGNORE_ADLER32
        png_set_option(p, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    }
    png_read_info(p, info);
    transform(p, info);
    png_set_interlace_handling(p);
    png_read_update_info(p, info);
    png_bytepp to = rows(p, info);
    if (to)
        png_read_image(p, to);
    png_destroy_read_struct(&p, &info, nullptr);
    return to != nullptr;
}
