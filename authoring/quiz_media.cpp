/*
 * Tells picture and clip formats apart by their leading bytes, not by file names, and applies the
 * nibble exchange used for stored pictures. pictureProblem builds on pictureFormat and looks
 * further only into PNG files, so for the other known formats a matching start is enough to pass.
 * Lengths are tested before bytes are read, so short or empty input gets an ordinary answer.
 */
#include "authoring/quiz_media.h"

#include <cstdint>
#include <cstring>

namespace {

const unsigned char kPngSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

std::uint32_t bigEndian32(const unsigned char* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           p[3];
}

// The two numbers are judged as a pair: depth 4 is fine with colour type 3 but refused with colour
// type 2.
bool pngDepthAllowed(int colourType, int depth)
{
    switch (colourType) {
    case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2: case 4: case 6: return depth == 8 || depth == 16;
    default: return false;
    }
}

}  // namespace

PictureFormat pictureFormat(const std::vector<unsigned char>& b)
{
    if (b.size() >= 8 && std::memcmp(b.data(), kPngSignature, 8) == 0)
        return PictureFormat::Png;
    if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF)
        return PictureFormat::Jpeg;
    if (b.size() >= 6 && (std::memcmp(b.data(), "GIF87a", 6) == 0 ||
                          std::memcmp(b.data(), "GIF89a", 6) == 0))
        return PictureFormat::Gif;
    // Two letters alone would match many other files, so the length must also cover the 14-byte
    // file header and the smallest, 12-byte, bitmap header.
    if (b.size() >= 26 && b[0] == 'B' && b[1] == 'M')
        return PictureFormat::Bmp;
    return PictureFormat::Unknown;
}

const char* pictureExtension(PictureFormat format)
{
    switch (format) {
    case PictureFormat::Bmp: return "bmp";
    case PictureFormat::Jpeg: return "jpg";
    case PictureFormat::Gif: return "gif";
    case PictureFormat::Png: return "png";
    default: return "";
    }
}

std::string pictureProblem(const std::vector<unsigned char>& b)
{
    const PictureFormat format = pictureFormat(b);
    if (format == PictureFormat::Unknown)
        return "not a picture the player can show (it shows BMP, JPEG, GIF and PNG files)";
    if (format != PictureFormat::Png)
        return "";
    // Signature, then the IHDR chunk: length 13, type, width, height, depth, colour type,
    // compression, filter, interlace.
    if (b.size() < 8 + 8 + 13 || bigEndian32(&b[8]) != 13 || std::memcmp(&b[12], "IHDR", 4) != 0)
        return "a PNG file without its IHDR header";
    // The fields start at byte 16, after the 8-byte signature, the 4-byte length and the 4-byte
    // type. The size test above guarantees 29 bytes, so h[12], which is byte 28, can still be
    // read.
    const unsigned char* h = &b[16];
    if (bigEndian32(h) == 0 || bigEndian32(h + 4) == 0)
        return "a PNG picture of width or height 0";
    if (!pngDepthAllowed(h[9], h[8]))
        return "a PNG of colour type " + std::to_string(h[9]) + " and bit depth " +
               std::to_string(h[8]) + ", which PNG does not allow";
    if (h[10] != 0 || h[11] != 0)
        return "a PNG with an unknown compression or filter method";
    if (h[12] > 1)
        return "a PNG with an unknown interlace method";
    return "";
}

// The exchange is its own inverse, so one function serves storing and reading: 0x4D becomes 0xD4,
// and 0xD4 becomes 0x4D again.
void exchangeNibbles(std::vector<unsigned char>& bytes)
{
    for (unsigned char& b : bytes)
        b = static_cast<unsigned char>((b << 4) | (b >> 4));
}

std::string clipExtension(const std::vector<unsigned char>& c)
{
    // Past the end this gives -1, which matches no case or comparison, so an empty clip ends at
    // "mp3".
    auto at = [&](std::size_t i) { return i < c.size() ? c[i] : -1; };
    switch (at(0)) {
    case 0x52:
        return at(8) == 0x57 ? "wav" : at(8) == 0x41 ? "avi" : "mp3";
    case 0x00:
        return at(8) == 0x41 || at(8) == 0x57 ? "avi" : "mpg";
    case 0x30: return "wmv";
    case 0x4D: return "mid";
    case 0xFF: return at(1) == 0x00 ? "mpg" : "mp3";
    default: return "mp3";
    }
}
