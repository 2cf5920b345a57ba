#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "authoring/package/lzw_encoder.h"
#include "content/lzw.h"
#include "decode_helpers.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes runs(std::size_t size)
{
    // Runs of 1 to 300 equal bytes; long runs make the code-equals-next-free case frequent.
    std::mt19937 random(7);
    Bytes data;
    while (data.size() < size) {
        unsigned char value = static_cast<unsigned char>(random());
        std::size_t length = 1 + random() % 300;
        for (std::size_t i = 0; i < length && data.size() < size; ++i)
            data.push_back(value);
    }
    return data;
}

Bytes randomBytes(std::size_t size)
{
    std::mt19937 random(11);
    Bytes data(size);
    for (auto& b : data)
        b = static_cast<unsigned char>(random());
    return data;
}

Bytes smallAlphabet(std::size_t size)
{
    std::mt19937 random(13);
    Bytes data(size);
    for (auto& b : data)
        b = static_cast<unsigned char>("acgt"[random() % 4]);
    return data;
}

Bytes text(std::size_t size)
{
    // Quiz-like cp1252 text with separators and line ends.
    static const char* words[] = {"Quelle",      "est",  "la",    "capitale",   "de",
                                  "l'\xE9t\xE9", "|",    "BRAVO", "r\xE9ponse", "\r\n",
                                  "Zibel",       "quiz", "?"};
    std::mt19937 random(17);
    Bytes data;
    while (data.size() < size) {
        std::string word = words[random() % (sizeof words / sizeof *words)];
        word += ' ';
        for (char c : word)
            if (data.size() < size)
                data.push_back(static_cast<unsigned char>(c));
    }
    return data;
}

Bytes allByteValues(std::size_t size)
{
    Bytes data(size);
    for (std::size_t i = 0; i < size; ++i)
        data[i] = static_cast<unsigned char>(i * 7 + i / 256);
    return data;
}

Bytes oneByte(std::size_t size)
{
    return Bytes(size, 'z');
}

struct Shape {
    const char* name;
    Bytes (*make)(std::size_t);
    std::size_t size;
};

class RoundTrip : public testing::TestWithParam<Shape> {};

TEST_P(RoundTrip, DecoderGivesBackTheEncodedBytes)
{
    const Shape& shape = GetParam();
    Bytes data = shape.make(shape.size);
    Bytes stream = encodeLzw(data.data(), data.size());
    ASSERT_LE(stream.size(), static_cast<std::size_t>(kLzwMaxInputBytes));
    Decoded got = decode(stream);
    ASSERT_EQ(got.result, kLzwOk) << shape.name << ": " << stream.size() << " stream bytes";
    EXPECT_TRUE(Bytes(got.bytes.begin(), got.bytes.end()) == data) << shape.name;
}

// Every shape of 30000 bytes is at the output limit. Random data and the small alphabet send far
// more than the 3836 codes one dictionary holds, so their streams pass through several resets.
INSTANTIATE_TEST_SUITE_P(Shapes, RoundTrip,
                         testing::Values(Shape{"single", oneByte, 1},
                                         Shape{"pair", allByteValues, 2},
                                         Shape{"longRun", oneByte, kLzwMaxOutputBytes},
                                         Shape{"runs", runs, kLzwMaxOutputBytes},
                                         Shape{"text", text, kLzwMaxOutputBytes},
                                         Shape{"allByteValues", allByteValues, kLzwMaxOutputBytes},
                                         Shape{"smallAlphabet", smallAlphabet, kLzwMaxOutputBytes},
                                         Shape{"random", randomBytes, 22000}),
                         [](const testing::TestParamInfo<Shape>& info) { return info.param.name; });

TEST(RoundTripLimits, OneByteOverTheOutputLimitRefused)
{
    Bytes data = text(kLzwMaxOutputBytes + 1);
    Bytes stream = encodeLzw(data.data(), data.size());
    Decoded got = decode(stream);
    EXPECT_EQ(got.result, kLzwInvalid);
    ASSERT_LE(got.bytes.size(), static_cast<std::size_t>(kLzwMaxOutputBytes));
    EXPECT_TRUE(Bytes(got.bytes.begin(), got.bytes.end()) ==
                Bytes(data.begin(), data.begin() + got.bytes.size()))
        << "what is handed back is a prefix of the data";
    EXPECT_GT(got.bytes.size(), static_cast<std::size_t>(kLzwMaxOutputBytes) - 300)
        << "only the string that does not fit is left out";
}

TEST(RoundTripLimits, EmptyInputHasNoStream)
{
    EXPECT_TRUE(encodeLzw(nullptr, 0).empty());
    EXPECT_EQ(decode({}).result, kLzwTruncated);
}

TEST(EncoderFormat, MatchesTheKnownStreams)
{
    const std::string abc = "abc", aaa = "aaa";
    EXPECT_EQ(encodeLzw(reinterpret_cast<const unsigned char*>(abc.data()), abc.size()),
              (Bytes{0x30, 0x98, 0x8C, 0x70, 0x00}));
    EXPECT_EQ(encodeLzw(reinterpret_cast<const unsigned char*>(aaa.data()), aaa.size()),
              (Bytes{0x30, 0xC0, 0xE0, 0x00}));
}

// The reset falls right after the encoder sends code 260 ("bc"), so the entry the decoder adds
// next (at 259) is "bc" + "e". After the reset 260 names "ep"; the data then holds "epe", which an
// encoder that kept "260 + e -> 259" would send as 259, and the decoder would give "bce".
TEST(EncoderFormat, CodeReusedAfterResetIsNotConfusedWithTheEntryBeforeIt)
{
    std::string data = "abcd";
    // Filler whose byte pairs are all new, so that every byte adds exactly one entry: 4 entries
    // come before it and 3832 with it, which brings the next free code to 4095 at the 'e'. The
    // blocks u, u+1, u, u+2, ..., u, 127 (symbols 0-127, sent as 0x80-0xFF) never repeat a pair.
    std::string filler;
    for (int u = 0; filler.size() < 3832; ++u)
        for (int v = u + 1; v < 128 && filler.size() < 3832; ++v) {
            filler += static_cast<char>(0x80 + u);
            if (filler.size() < 3832)
                filler += static_cast<char>(0x80 + v);
        }
    data += filler;
    data += "bcepxepe";
    Bytes bytes(data.begin(), data.end());
    Decoded got = decode(encodeLzw(bytes.data(), bytes.size()));
    ASSERT_EQ(got.result, kLzwOk);
    EXPECT_TRUE(got.bytes == data) << "ends with " << got.bytes.substr(got.bytes.size() - 8);
}

}  // namespace
