/*
 * Builds uncompressed media files in memory, byte by byte: a 24-bit BMP, a 16-bit mono WAV tone
 * and an AVI of plain bitmap frames. Everything is appended to one growing byte vector through
 * little-endian writers. The WAV and AVI nest RIFF chunks: openChunk() leaves a zero size and
 * returns its offset, and closeChunk() patches it, so inner chunks must be closed before the ones
 * around them. The BMP and the AVI share the info header and pixel writers, and take their colours
 * from a caller's function of x and y.
 */
#include "authoring/source/placeholder_media.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace {

// Low byte first; bits above the low 16 are dropped, so 0x12345 is written as 45 23.
void put16(std::vector<unsigned char>& out, unsigned value)
{
    out.push_back(static_cast<unsigned char>(value));
    out.push_back(static_cast<unsigned char>(value >> 8));
}

void put32(std::vector<unsigned char>& out, std::uint32_t value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// Reads exactly four characters, which is why shorter tags are padded with a space, as in "fmt ".
void putTag(std::vector<unsigned char>& out, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(tag[i]));
}

// Overwrites bytes already written, so at + 4 must not exceed out.size().
void set32(std::vector<unsigned char>& out, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

// Starts a RIFF chunk or list; closeChunk() writes its size once its contents are in.
std::size_t openChunk(std::vector<unsigned char>& out, const char* tag, const char* listType)
{
    putTag(out, tag);
    // An offset rather than a pointer, since later appends may move the vector's storage.
    const std::size_t sizeAt = out.size();
    put32(out, 0);
    if (listType)
        putTag(out, listType);
    return sizeAt;
}

void closeChunk(std::vector<unsigned char>& out, std::size_t sizeAt)
{
    // The size leaves out the tag and the size field itself: with sizeAt 4 and 18 bytes written,
    // it is 18 - 4 - 4 = 10. The padding byte comes afterwards, so it counts only in the enclosing
    // chunk's size.
    set32(out, sizeAt, static_cast<std::uint32_t>(out.size() - sizeAt - 4));
    if (out.size() % 2)
        out.push_back(0);  // chunks start on even offsets
}

// Rounds a row up to a multiple of four bytes: width 5 needs 15 and gets 16, width 4 stays at 12.
std::uint32_t rowBytes(int width)
{
    return (static_cast<std::uint32_t>(width) * 3 + 3) / 4 * 4;
}

// BITMAPINFOHEADER of a bottom-up 24-bit picture.
void putBitmapInfo(std::vector<unsigned char>& out, int width, int height)
{
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(width));
    // A positive height marks the rows as bottom-up, the order in which putPixels() writes them.
    put32(out, static_cast<std::uint32_t>(height));
    put16(out, 1);   // planes
    put16(out, 24);  // bits per pixel
    put32(out, 0);   // BI_RGB
    put32(out, rowBytes(width) * static_cast<std::uint32_t>(height));
    for (int i = 0; i < 4; ++i)
        put32(out, 0);  // resolution, palette
}

// The pixel rows, bottom row first, blue green red, each padded to four bytes.
void putPixels(std::vector<unsigned char>& out, int width, int height, const PixelShade& shade)
{
    const std::uint32_t padding = rowBytes(width) - static_cast<std::uint32_t>(width) * 3;
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            // The shade sees y = 0 as the top row, although that row is written last.
            const Rgb c = shade(x, y);
            out.push_back(c.b);
            out.push_back(c.g);
            out.push_back(c.r);
        }
        out.insert(out.end(), padding, 0);
    }
}

}  // namespace

std::vector<unsigned char> bmpPicture(int width, int height, const PixelShade& shade)
{
    const std::uint32_t pixelBytes = rowBytes(width) * static_cast<std::uint32_t>(height);
    std::vector<unsigned char> out;
    out.push_back('B');
    out.push_back('M');
    // Two headers precede the pixels: a 2 x 2 picture has rows of 8 bytes, so the file takes 54 +
    // 16 = 70.
    put32(out, 14 + 40 + pixelBytes);
    put32(out, 0);
    put32(out, 14 + 40);
    putBitmapInfo(out, width, height);
    putPixels(out, width, height, shade);
    return out;
}

std::vector<unsigned char> wavTone(double frequency, int milliseconds)
{
    const int rate = 22050;
    // The product is an int, so milliseconds can be at most 97391.
    const int samples = rate * milliseconds / 1000;
    const int fade = rate / 50;  // 20 ms
    const double pi = 3.14159265358979323846;
    std::vector<unsigned char> out;
    const std::size_t riff = openChunk(out, "RIFF", "WAVE");
    const std::size_t format = openChunk(out, "fmt ", nullptr);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, rate);
    put32(out, rate * 2);
    put16(out, 2);
    put16(out, 16);
    closeChunk(out, format);
    const std::size_t data = openChunk(out, "data", nullptr);
    for (int i = 0; i < samples; ++i) {
        // Peaks at half of full scale. The ramps over the first and last 441 samples keep the tone
        // from starting or stopping with a click.
        double level = 0.5;
        if (i < fade)
            level *= static_cast<double>(i) / fade;
        else if (samples - i < fade)
            level *= static_cast<double>(samples - i) / fade;
        const double value = level * std::sin(2 * pi * frequency * i / rate);
        // The mask keeps the two's complement bits of negative samples: -1 becomes 0xFFFF.
        put16(out, static_cast<unsigned>(static_cast<int>(std::lround(value * 32767)) & 0xFFFF));
    }
    closeChunk(out, data);
    closeChunk(out, riff);
    return out;
}

std::vector<unsigned char> aviFilm(int width, int height, int frames, int framesPerSecond,
                                   const std::function<PixelShade(int frame)>& frameShade)
{
    const std::uint32_t frameBytes = rowBytes(width) * static_cast<std::uint32_t>(height);
    std::vector<unsigned char> out;
    const std::size_t riff = openChunk(out, "RIFF", "AVI ");

    const std::size_t headers = openChunk(out, "LIST", "hdrl");
    const std::size_t main = openChunk(out, "avih", nullptr);
    // Whole microseconds, so 15 frames per second gives 66666; framesPerSecond must not be zero.
    // The stream header holds the exact rate as rate over scale.
    put32(out, 1000000 / framesPerSecond);     // microseconds per frame
    put32(out, frameBytes * framesPerSecond);  // bytes per second
    put32(out, 0);                             // padding granularity
    put32(out, 0x10);                          // AVIF_HASINDEX
    put32(out, static_cast<std::uint32_t>(frames));
    put32(out, 0);           // initial frames
    put32(out, 1);           // streams
    put32(out, frameBytes);  // suggested buffer size
    put32(out, static_cast<std::uint32_t>(width));
    put32(out, static_cast<std::uint32_t>(height));
    for (int i = 0; i < 4; ++i)
        put32(out, 0);
    closeChunk(out, main);

    const std::size_t stream = openChunk(out, "LIST", "strl");
    const std::size_t streamHeader = openChunk(out, "strh", nullptr);
    putTag(out, "vids");
    putTag(out, "DIB ");
    put32(out, 0);                                            // flags
    put16(out, 0);                                            // priority
    put16(out, 0);                                            // language
    put32(out, 0);                                            // initial frames
    put32(out, 1);                                            // scale
    put32(out, static_cast<std::uint32_t>(framesPerSecond));  // rate: frames per second
    put32(out, 0);                                            // start
    put32(out, static_cast<std::uint32_t>(frames));           // length
    put32(out, frameBytes);                                   // suggested buffer size
    put32(out, 0xFFFFFFFF);                                   // quality: default
    put32(out, 0);                                            // sample size: varies
    // The frame rectangle: left, top, right, bottom, in 16 bits each.
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<unsigned>(width));
    put16(out, static_cast<unsigned>(height));
    closeChunk(out, streamHeader);
    const std::size_t streamFormat = openChunk(out, "strf", nullptr);
    putBitmapInfo(out, width, height);
    closeChunk(out, streamFormat);
    closeChunk(out, stream);
    closeChunk(out, headers);

    // The index gives each frame's offset from the "movi" tag.
    const std::size_t movie = openChunk(out, "LIST", "movi");
    // openChunk() returned the offset of the size field, and the list type follows its four bytes.
    const std::size_t movieTag = movie + 4;
    std::vector<std::uint32_t> offsets;
    for (int k = 0; k < frames; ++k) {
        // Taken before the chunk is opened, so it points at the frame's tag. The first offset is
        // 4, just past "movi"; with 16-byte frames the next is 4 + 8 + 16 = 28.
        offsets.push_back(static_cast<std::uint32_t>(out.size() - movieTag));
        const std::size_t frame = openChunk(out, "00db", nullptr);
        putPixels(out, width, height, frameShade(k));
        closeChunk(out, frame);
    }
    closeChunk(out, movie);
    const std::size_t index = openChunk(out, "idx1", nullptr);
    for (const std::uint32_t offset : offsets) {
        putTag(out, "00db");
        put32(out, 0x10);  // AVIIF_KEYFRAME
        put32(out, offset);
        // The frame's data size without its 8-byte chunk header, equal to what closeChunk() wrote
        // for it.
        put32(out, frameBytes);
    }
    closeChunk(out, index);
    closeChunk(out, riff);
    return out;
}
