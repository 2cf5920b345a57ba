// The clip file's extension from the clip's first bytes, and its name.
#include <gtest/gtest.h>

#include <vector>

#include "media/clip_file.h"

namespace {

// The first size bytes of a literal, which may hold zeros.
std::vector<unsigned char> bytes(const char* s, std::size_t size)
{
    // The braces select the iterator-range constructor, as pointers cannot become unsigned char
    // elements. The size is passed in because strlen would stop at the first zero, after 5 bytes
    // of the RIFF rows.
    return {s, s + size};
}

}  // namespace

TEST(ClipExtension, FromTheFirstBytes)
{
    // Byte 8 refines the choice made by the first byte. After "RIFF", W gives WAV, A gives AVI and
    // R falls back to MP3; after a zero, both A and W give AVI, while the pack header with 4 there
    // gives MPG.
    const struct {
        const char* name;
        std::vector<unsigned char> clip;
        const char* want;
    } rows[] = {
        {"RIFF WAVE", bytes("RIFF\x24\0\0\0WAVEfmt ", 16), "WAV"},
        {"RIFF AVI", bytes("RIFF\x24\0\0\0AVI LIST", 16), "AVI"},
        {"RIFF other", bytes("RIFF\x24\0\0\0RMIDdata", 16), "MP3"},
        {"zero, A at 8", {0, 0, 0, 0, 0, 0, 0, 0, 'A'}, "AVI"},
        {"zero, W at 8", {0, 0, 0, 0, 0, 0, 0, 0, 'W'}, "AVI"},
        {"MPEG pack 00 00 01 BA", {0x00, 0x00, 0x01, 0xBA, 0x44, 0, 4, 0, 4, 1}, "MPG"},
        {"ASF 30 26 B2 75", {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11, 0xA6}, "WMV"},
        {"MThd", bytes("MThd\0\0\0\x06\0\x01", 10), "MID"},
        {"FF 00", {0xFF, 0x00, 0x01}, "MPG"},
        {"FF FB", {0xFF, 0xFB, 0x90, 0x44}, "MP3"},
        {"ID3", bytes("ID3\x04\0\0\0\0\0\x21", 10), "MP3"},
        {"anything else", bytes("OggS\0\x02", 6), "MP3"},
        {"empty", {}, "MP3"},
    };
    // An empty vector's data() may be null, so the empty row must get its answer from the size
    // alone.
    for (const auto& row : rows)
        EXPECT_STREQ(clipExtension(row.clip.data(), row.clip.size()), row.want) << row.name;
}

// Bytes 1 and 8 past the end of a short clip match nothing, whatever lies behind it in memory.
TEST(ClipExtension, ShortClipsOfOneToNineBytes)
{
    const unsigned char riffWave[] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W'};
    const unsigned char zeroAvi[] = {0, 0, 0, 0, 0, 0, 0, 0, 'A'};
    const unsigned char ffZero[] = {0xFF, 0x00, 0, 0, 0, 0, 0, 0, 0};
    for (std::size_t size = 1; size <= 9; ++size) {
        SCOPED_TRACE(size);
        // Byte 8 is the ninth byte. At size 8 the 'W' still sits in the array, yet the answer must
        // be MP3.
        const bool reachesByte8 = size == 9;
        EXPECT_STREQ(clipExtension(riffWave, size), reachesByte8 ? "WAV" : "MP3");
        EXPECT_STREQ(clipExtension(zeroAvi, size), reachesByte8 ? "AVI" : "MPG");
        EXPECT_STREQ(clipExtension(ffZero, size), size >= 2 ? "MPG" : "MP3");
    }
}

TEST(ClipFileName, FolderNumberAndExtension)
{
    char name[260];
    ASSERT_TRUE(formatClipFileName(name, sizeof name, "", 401, "MP3"));
    EXPECT_STREQ(name, "zibel401.MP3");
    ASSERT_TRUE(formatClipFileName(name, sizeof name, "C:\\clips\\", 496, "WAV"));
    EXPECT_STREQ(name, "C:\\clips\\zibel496.WAV");
    // "zibel401.MP3" takes 12 characters plus the terminator, one more than fits. The call reports
    // false and leaves the first 11 characters, still terminated.
    char small[12];
    EXPECT_FALSE(formatClipFileName(small, sizeof small, "", 401, "MP3"));
    EXPECT_STREQ(small, "zibel401.MP");
}
