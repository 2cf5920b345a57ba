#include "authoring/source/picture_check.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "authoring/source/quiz_media.h"
#include "media/png_decoder.h"
#include "media/png_error.h"

// stb_image, compiled here for the formats the player leaves to the system, with every function
// static to this file, so that nothing else can link it by accident.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_BMP
#define STBI_ONLY_JPEG
#define STBI_ONLY_GIF
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
// Zeroed memory: the decoder reads parts of its state that a damaged file never set.
#define STBI_MALLOC(size) std::calloc(1, size)
#define STBI_REALLOC(block, size) std::realloc(block, size)
#define STBI_FREE(block) std::free(block)
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#endif
#if defined(__clang__)
// On some damaged JPEGs, Debian's stb_image lets its bit reader's count of buffered bits fall below
// zero and then shifts a byte by 32 or more: undefined behaviour, which UBSan reports, but on the
// x86 processors the tool runs on the shift count is taken modulo 32, the bits read are garbage and
// the file is refused or decoded to garbage, with nothing read or written out of place. The
// sanitizer leaves those shifts in stb_image alone, so that the fuzz target looks past them.
#pragma clang attribute push(__attribute__((no_sanitize("shift-exponent"))), apply_to = function)
#endif
#include <stb/stb_image.h>
#if defined(__clang__)
#pragma clang attribute pop
#endif
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace {

using Bytes = std::vector<unsigned char>;

// Decoding a picture takes up to width x height x 4 bytes here (GIF takes twice that and more)
// and in the player. Beyond 256 MiB, 64 million pixels, the check refuses to try: a header of a
// few bytes can claim 65535 x 65535 pixels, and a real picture that large, of which the player
// shows at most 260 x 260, has no place in a quiz.
constexpr std::uint64_t kMaxDecodedBytes = std::uint64_t{1} << 28;
std::uint64_t decodeLimit = kMaxDecodedBytes;

std::uint32_t le16(const Bytes& b, std::size_t at)
{
    return b[at] | (b[at + 1] << 8);
}
std::uint32_t le32(const Bytes& b, std::size_t at)
{
    return le16(b, at) | (le16(b, at + 2) << 16);
}

// Walks the pixel stream of an RLE8 or RLE4 bitmap from at. It is whole when it reaches its
// end-of-bitmap mark, or ends all rows, before the file ends.
bool rleComplete(const Bytes& b, std::size_t at, bool fourBits, std::uint64_t rows)
{
    std::uint64_t row = 0;
    while (at + 2 <= b.size()) {
        const unsigned count = b[at], code = b[at + 1];
        at += 2;
        if (count != 0)
            continue;  // a run of count pixels of one value
        if (code == 1)
            return true;  // end of bitmap
        if (code == 0) {
            if (++row >= rows)
                return true;  // end of line
        } else if (code == 2) {
            if (at + 2 > b.size())
                return false;
            row += b[at + 1];  // a move right and down
            at += 2;
        } else {
            // code pixels given one by one, padded to an even number of bytes
            const std::size_t bytes = fourBits ? (code + 1) / 2 : code;
            at += (bytes + 1) / 2 * 2;
        }
    }
    return false;
}

// stb_image reads past the end of a BMP as zeros, so a file cut short decodes. Its pixel data must
// therefore be checked to be all there first. RLE bitmaps, which stb_image does not read, are
// checked by walking their pixel stream.
std::string bmpProblem(const Bytes& b, PictureCheck& check, bool& decode)
{
    decode = true;
    const std::uint32_t pixels = le32(b, 10);
    const std::uint32_t headerSize = le32(b, 14);
    std::int64_t width, height;
    std::uint32_t bits, compression = 0;
    if (headerSize == 12) {
        width = le16(b, 18);
        height = static_cast<std::int16_t>(le16(b, 20));
        bits = le16(b, 24);
    } else {
        if (headerSize < 40)
            return "a damaged BMP (unknown header of " + std::to_string(headerSize) + " bytes)";
        if (b.size() < 54)
            return "a damaged BMP (its header is cut short)";
        width = static_cast<std::int32_t>(le32(b, 18));
        height = static_cast<std::int32_t>(le32(b, 22));
        bits = le16(b, 28);
        compression = le32(b, 30);
    }
    const std::uint64_t rows = static_cast<std::uint64_t>(height < 0 ? -height : height);
    if (width <= 0 || rows == 0)
        return "a damaged BMP (it claims " + std::to_string(width) + " x " +
               std::to_string(height) + " pixels)";
    check.width = static_cast<unsigned>(width);
    check.height = static_cast<unsigned>(rows);
    if (pixels >= b.size())
        return "a damaged BMP (its pixel data would start at byte " + std::to_string(pixels) +
               ", but the file has " + std::to_string(b.size()) + " bytes)";
    if (compression == 1 || compression == 2) {
        decode = false;
        if (!rleComplete(b, pixels, compression == 2, rows))
            return "a damaged BMP (its compressed pixel data is cut short)";
        return "";
    }
    if (compression == 4 || compression == 5)
        return "a BMP holding JPEG or PNG data, which the player cannot show";
    if (compression != 0 && compression != 3 && compression != 6)
        return "a damaged BMP (unknown compression " + std::to_string(compression) + ")";
    const std::uint64_t stride = (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4;
    const std::uint64_t needed = pixels + stride * rows;
    if (needed > b.size())
        return "a damaged BMP (cut short: its " + std::to_string(width) + " x " +
               std::to_string(rows) + " pixels need " + std::to_string(needed) +
               " bytes, the file has " + std::to_string(b.size()) + ")";
    return "";
}

// stb_image decodes a GIF cut short as well, so its blocks are walked to the trailer first.
std::string gifProblem(const Bytes& b)
{
    const char* cutShort = "a damaged GIF (cut short)";
    std::size_t at = 13;
    if (at > b.size())
        return cutShort;
    if (b[10] & 0x80)
        at += 3u << ((b[10] & 7) + 1);  // global colour table
    auto skipSubBlocks = [&]() {
        while (at < b.size()) {
            const unsigned length = b[at++];
            if (length == 0)
                return true;
            at += length;
        }
        return false;
    };
    int images = 0;
    while (at < b.size()) {
        const unsigned char block = b[at++];
        if (block == 0x3B)
            return images > 0 ? "" : "a GIF that holds no image";
        if (block == 0x21) {  // extension: label, then data sub-blocks
            ++at;
            if (!skipSubBlocks())
                return cutShort;
        } else if (block == 0x2C) {  // image: descriptor, colour table, code size, data
            if (at + 9 > b.size())
                return cutShort;
            const unsigned char flags = b[at + 8];
            at += 9;
            if (flags & 0x80)
                at += 3u << ((flags & 7) + 1);
            ++at;
            if (!skipSubBlocks())
                return cutShort;
            ++images;
        } else {
            char text[64];
            std::snprintf(text, sizeof text, "a damaged GIF (unknown block 0x%02X at byte %zu)",
                          block, at - 1);
            return text;
        }
    }
    return cutShort;
}

// The stb_image that Debian ships writes past its Huffman table when a JPEG's table claims more
// than 256 codes, and decodes a scan with a Huffman table that the file never defined from
// whatever memory held: so every table it would read is checked first, and every table a scan
// uses must be defined before it. The walk follows the decoder: bytes between segments that are
// not a marker are skipped, a table is read to its segment's end with bytes past the end of the
// file read as zeros, a baseline scan decodes with both tables of each of its components and a
// progressive one with the DC table in its first DC pass and the AC table in its AC passes, and
// the entropy-coded data after a scan header runs to the first 0xFF followed by neither 0x00 nor
// a restart marker.
// A JPEG must also reach its end-of-image marker: some stb_image versions refuse one cut short and
// others decode it, filling the missing scan data, so the check refuses it by itself. Whatever
// else is wrong is left to the decoder.
std::string jpegProblem(const Bytes& b)
{
    auto at8 = [&](std::size_t i) -> unsigned { return i < b.size() ? b[i] : 0; };
    bool progressive = false;
    bool defined[2][4] = {};  // the Huffman tables read so far, by class (DC, AC) and number
    std::size_t at = 2;
    bool inScan = false;  // the file ended in entropy-coded data
    while (at + 1 < b.size()) {
        const unsigned char marker = b[at + 1];
        if (b[at] != 0xFF || marker == 0xFF) {
            ++at;  // not a marker, or a fill byte before one
            continue;
        }
        if (marker == 0xD9)
            return "";  // end of image
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        const std::size_t end = at + 2 + (at8(at + 2) << 8 | at8(at + 3));
        if (marker == 0xC2)
            progressive = true;
        if (marker == 0xC4) {
            for (std::size_t table = at + 4; table < end && table < b.size();) {
                std::size_t codes = 0;
                for (std::size_t i = 1; i <= 16; ++i)
                    codes += at8(table + i);
                if (codes > 256)
                    return "a damaged JPEG (a Huffman table of more than 256 codes)";
                // Some stb_image versions refuse such a table and others read on past the
                // segment's end, into whatever follows.
                if (table + 17 + codes > end)
                    return "a damaged JPEG (a Huffman table runs past the end of its segment)";
                const unsigned kind = at8(table) >> 4, number = at8(table) & 15;
                if (kind <= 1 && number <= 3)
                    defined[kind][number] = true;
                table += 17 + codes;
            }
        }
        if (marker == 0xDA) {
            const unsigned components = at8(at + 4);
            const std::size_t spectral = at + 5 + 2 * std::size_t{components};
            const bool dc = !progressive || (at8(spectral) == 0 && at8(spectral + 2) >> 4 == 0);
            const bool ac = !progressive || at8(spectral) > 0;
            for (unsigned c = 0; c < components; ++c) {
                const unsigned tables = at8(at + 6 + 2 * c);
                if ((dc && tables >> 4 <= 3 && !defined[0][tables >> 4]) ||
                    (ac && (tables & 15) <= 3 && !defined[1][tables & 15]))
                    return "a damaged JPEG (a scan uses a Huffman table that the file does not "
                           "define)";
            }
        }
        if (end > b.size()) {
            char text[96];
            std::snprintf(text, sizeof text,
                          "a damaged JPEG (cut short in its 0xFF%02X segment at byte %zu)", marker,
                          at);
            return text;
        }
        at = end;
        if (marker == 0xDA) {
            // Entropy-coded data: a 0xFF in it is followed by 0x00 or a restart marker.
            while (at + 1 < b.size() &&
                   !(b[at] == 0xFF && b[at + 1] != 0x00 && (b[at + 1] < 0xD0 || b[at + 1] > 0xD7)))
                ++at;
            inScan = at + 1 >= b.size();
        }
    }
    return inScan ? "a damaged JPEG (cut short: its scan data ends with no end-of-image marker)"
                  : "a damaged JPEG (cut short: no end-of-image marker)";
}

// stb_image's reason for a refusal is a C string that it leaves null on some paths (a JPEG table
// that overruns its segment), sets to "" on others (a GIF header), and keeps from an earlier
// picture until it sets a new one. So it is cleared before each call, and a refusal without a
// reason gets the check's own words.
void clearStbReason()
{
    stbi__g_failure_reason = nullptr;
}

std::string stbRefusal(const char* format)
{
    const char* reason = stbi_failure_reason();
    const bool given = reason != nullptr && *reason != '\0';
    return std::string("a damaged ") + format + " (" +
           (given ? reason : "stb_image gives no reason") + ")";
}

std::string stbProblem(const Bytes& b, const char* format, PictureCheck& check)
{
    int width = 0, height = 0, channels = 0;
    clearStbReason();
    if (!stbi_info_from_memory(b.data(), static_cast<int>(b.size()), &width, &height, &channels))
        return stbRefusal(format);
    check.width = static_cast<unsigned>(width);
    check.height = static_cast<unsigned>(height);
    if (std::uint64_t{check.width} * check.height * 4 > decodeLimit)
        return std::string("a ") + format + " of " + std::to_string(width) + " x " +
               std::to_string(height) +
               " pixels, too large to check (over 256 MiB decoded); the player shows at most "
               "260 x 260 of it, so shrink it";
    clearStbReason();
    stbi_uc* pixels =
        stbi_load_from_memory(b.data(), static_cast<int>(b.size()), &width, &height, &channels, 0);
    if (!pixels)
        return stbRefusal(format);
    stbi_image_free(pixels);
    return "";
}

// The player's own decoder, all the way to the rows of the bitmap it would make.
std::string pngProblem(const Bytes& b, PictureCheck& check)
{
    PngLoader png;
    PngDibFormat dib;
    std::vector<uint8_t> rows;
    bool ok = loadPngBytes(&png, b.data(), b.size());
    check.width = png.width;
    check.height = png.height;
    ok = ok && inflatePngScanlines(&png) && pngDibFormat(&png, &dib);
    if (ok) {
        rows.resize(dib.imageSize());
        ok = fillDibRows(&png, rows.data(), rows.size());
    }
    const unsigned error = png.error;
    releasePngLoader(&png);
    if (!ok)
        return std::string("a PNG the player cannot decode (") + pngErrorText(error) + ")";
    return "";
}

}  // namespace

void setPictureDecodeLimit(std::uint64_t bytes)
{
    decodeLimit = bytes;
}

PictureCheck checkPicture(const std::vector<unsigned char>& bytes)
{
    PictureCheck check;
    if (bytes.size() > 0x7FFFFFFF) {
        check.problem = "larger than 2 GiB, more than a quiz executable can hold";
        return check;
    }
    bool decode = true;
    switch (pictureFormat(bytes)) {
    case kPictureFormatPng: check.problem = pngProblem(bytes, check); break;
    case kPictureFormatBmp:
        check.problem = bmpProblem(bytes, check, decode);
        if (check.problem.empty() && decode)
            check.problem = stbProblem(bytes, "BMP", check);
        break;
    case kPictureFormatGif:
        check.problem = gifProblem(bytes);
        if (check.problem.empty())
            check.problem = stbProblem(bytes, "GIF", check);
        break;
    case kPictureFormatJpeg:
        check.problem = jpegProblem(bytes);
        if (check.problem.empty())
            check.problem = stbProblem(bytes, "JPEG", check);
        break;
    default:
        check.problem = "not a picture the player can show (it shows BMP, JPEG, GIF and PNG files)";
    }
    return check;
}
