/*
 * Tells picture and clip formats apart by their leading bytes and prepares pictures for storage.
 * storedPicture asks pictureFormat for the format and exchanges the nibbles of whatever is not
 * PNG, unrecognised bytes included. The vector form of clipExtension wraps the pointer-and-length
 * one, and clipProblem uses it only to word its message.
 */
#include "authoring/source/quiz_media.h"

#include <cctype>
#include <cstdint>
#include <cstring>

#include "media/clip_file.h"
#include "media/picture_bytes.h"

namespace {

const unsigned char kPngSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

}  // namespace

PictureFormat pictureFormat(const std::vector<unsigned char>& b)
{
    // Each test checks the size before it reads, so an empty or truncated file falls through to
    // Unknown.
    if (b.size() >= 8 && std::memcmp(b.data(), kPngSignature, 8) == 0)
        return kPictureFormatPng;
    if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF)
        return kPictureFormatJpeg;
    if (b.size() >= 6 &&
        (std::memcmp(b.data(), "GIF87a", 6) == 0 || std::memcmp(b.data(), "GIF89a", 6) == 0))
        return kPictureFormatGif;
    if (b.size() >= 26 && b[0] == 'B' && b[1] == 'M')
        return kPictureFormatBmp;
    return kPictureFormatUnknown;
}

const char* pictureExtension(PictureFormat format)
{
    switch (format) {
    case kPictureFormatBmp: return "bmp";
    case kPictureFormatJpeg: return "jpg";
    case kPictureFormatGif: return "gif";
    case kPictureFormatPng: return "png";
    default: return "";
    }
}

void exchangeNibbles(std::vector<unsigned char>& bytes)
{
    exchangeNibbles(bytes.data(), bytes.data(), bytes.size());
}

std::vector<unsigned char> storedPicture(std::vector<unsigned char> file, bool* exchanged)
{
    *exchanged = pictureFormat(file) != kPictureFormatPng;
    if (*exchanged)
        exchangeNibbles(file);
    return file;
}

std::string clipExtension(const std::vector<unsigned char>& c)
{
    std::string extension = clipExtension(c.data(), c.size());
    // tolower is undefined for negative values, hence the cast through unsigned char first.
    for (char& letter : extension)
        letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    return extension;
}

std::string clipProblem(const std::vector<unsigned char>& c)
{
    auto starts = [&](std::size_t at, const char* text) {
        const std::size_t n = std::strlen(text);
        // The size test must stay first, or memcmp could read past the end of a short clip.
        return c.size() >= at + n && std::memcmp(c.data() + at, text, n) == 0;
    };
    // The MPEG audio test wants eleven set bits: FF FB passes because FB & E0 is E0, while FF 1B
    // fails because 1B & E0 is 0.
    const bool known =
        (starts(0, "RIFF") && (starts(8, "WAVE") || starts(8, "AVI "))) || starts(0, "ID3") ||
        (c.size() >= 2 && c[0] == 0xFF && (c[1] & 0xE0) == 0xE0) ||  // MPEG audio frame
        starts(0, "MThd") ||                                         // MIDI
        (c.size() >= 4 && c[0] == 0 && c[1] == 0 && c[2] == 1 && (c[3] == 0xBA || c[3] == 0xB3)) ||
        (c.size() >= 4 && c[0] == 0x30 && c[1] == 0x26 && c[2] == 0xB2 && c[3] == 0x75);  // ASF
    if (known)
        return "";
    return "not a WAV, MP3, MIDI, MPEG, WMV or AVI clip; the player will hand it to the media "
           "player as ." +
           clipExtension(c);
}
