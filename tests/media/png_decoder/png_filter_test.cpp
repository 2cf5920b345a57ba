// The five row filters in each of the seven ways the decoder lays PNG pixel bytes out in the DIB,
// against bytes worked out apart from the decoder (make_filter_table.py, from the PNG standard's
// reconstruction functions). Each picture is 3 x 2 pixels with the same filter on both rows, so
// that the first row sees a zero row above it and the second the first. Bytes that do not reach
// the DIB (low bytes of 16-bit samples, grey alpha) are filtered too, and must not leak into the
// bytes that do.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "media/png_layout.h"
#include "png_test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;

// "0a45 86" -> {0x0a, 0x45, 0x86}: spaces only group the bytes of a pixel.
Bytes hexBytes(const std::string& text)
{
    Bytes out;
    // The index moves two characters for a byte and one for a space: the loop's own step passes
    // the first digit, and the extra one below passes the second.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ')
            continue;
        // The two digits of a byte must be adjacent. In "a 45" the pair read first would be "a ",
        // which parses as 0x0a without complaint.
        out.push_back(uint8_t(std::stoi(text.substr(i, 2), nullptr, 16)));
        ++i;
    }
    return out;
}

// The values are the filter type bytes of the PNG format, since they are written into the
// scanlines as they stand.
enum Filter : uint8_t { kNone = 0, kSub = 1, kUp = 2, kAverage = 3, kPaeth = 4 };

// Filters add a prediction to each stored byte modulo 256. In the first Sub case 8f stays, bb + 8f
// wraps to 4a, and 4f + 4a gives 99. Up takes the byte above instead: in its second row 16 + e5
// gives fb.
TEST(PngFilters, GoldenRowsForEveryLayout)
{
    struct Case {
        // Used only in the trace of a failing case, together with the filter number.
        const char* layout;
        // Type and depth fix how far back the left neighbour lies: one whole pixel, from 1 byte
        // for grey 8 to 8 bytes for RGBA 16. In the RGB 8 Sub case the second pixel's f0 is added
        // to 28, three bytes before it, and gives 18.
        uint8_t colorType, depth;
        // Average adds half the sum of left and above, rounded down: in grey 8, 9d + (b3 + 2a) / 2
        // = 9d + 6e, which wraps to 0b. Paeth picks whichever of left, above and upper left is
        // nearest to left + above - upper left. For the second pixel of the second row that is 1b
        // + 6f - f9 = -111, so the estimate has to be signed; left is nearest, and 8b + 1b gives
        // a6.
        Filter filter;
        // Samples of 16 bits stand high byte first, and their two bytes are filtered apart with no
        // carry between them. In the grey 16 Sub case the second pixel's low bytes be + 60
        // overflow, yet its high byte is 72 + 06 = 78 and not 79.
        const char* filtered[2];  // the rows as stored, without their filter byte
        // Colours are in DIB order, blue, green, red and then alpha if there is one, with only the
        // high byte of 16-bit samples. The first RGBA 16 pixel, 2f94 4cbd 71f4 032b, becomes 71 4c
        // 2f 03.
        const char* dib[2];       // the DIB rows, without padding
    } cases[] = {
        // A case's filtered rows and its DIB rows on lines of their own.
        // clang-format off
        {"grey 8", 0, 8, kNone,
         {"b2 38 e4", "35 a0 86"},
         {"b2 38 e4", "35 a0 86"}},
        {"grey 8", 0, 8, kSub,
         {"8f bb 4f", "cc ae e8"},
         {"8f 4a 99", "cc 7a 62"}},
        {"grey 8", 0, 8, kUp,
         {"e5 20 ad", "16 97 ba"},
         {"e5 20 ad", "fb b7 67"}},
        {"grey 8", 0, 8, kAverage,
         {"42 09 0e", "92 9d 46"},
         {"42 2a 23", "b3 0b 5d"}},
        {"grey 8", 0, 8, kPaeth,
         {"f9 76 a3", "22 8b e4"},
         {"f9 6f 12", "1b a6 53"}},
        {"grey 16", 0, 16, kNone,
         {"9113 c52e fc39", "94fd cd02 b853"},
         {"91 c5 fc", "94 cd b8"}},
        {"grey 16", 0, 16, kSub,
         {"06be 7260 92d4", "010f e39c d842"},
         {"06 78 0a", "01 e4 bc"}},
        {"grey 16", 0, 16, kUp,
         {"add7 be10 15c0", "1325 737b eade"},
         {"ad be 15", "c0 31 ff"}},
        {"grey 16", 0, 16, kAverage,
         {"db4c d365 1db1", "1c15 ae7a 3ac0"},
         {"db 40 3d", "89 12 61"}},
        {"grey 16", 0, 16, kPaeth,
         {"a9c5 3985 c779", "8007 c409 8fe4"},
         {"a9 e2 a9", "29 ed 38"}},
        {"grey alpha 16", 4, 16, kNone,
         {"3e41e17e 2b851e44 14fef6a3", "de78a4aa 5b94993a b67521fe"},
         {"3e 2b 14", "de 5b b6"}},
        {"grey alpha 16", 4, 16, kSub,
         {"c22dc201 3ef93685 4585d0a0", "39954707 e6a28deb 004a6ade"},
         {"c2 00 45", "39 1f 1f"}},
        {"grey alpha 16", 4, 16, kUp,
         {"b6c5fbb0 40ab821e 339c1e57", "8f1c5d2b 5d164c41 26627ce4"},
         {"b6 40 33", "45 9d 59"}},
        {"grey alpha 16", 4, 16, kAverage,
         {"375fae80 153db336 6e3048eb", "6a035be3 5bc0e645 0feec613"},
         {"37 30 86", "85 b5 ac"}},
        {"grey alpha 16", 4, 16, kPaeth,
         {"c68ae385 1b34d556 d4740bb5", "5634fe9a 5d9305cf a4ebe9cd"},
         {"c6 e1 b5", "1c 79 1d"}},
        {"rgb 8", 2, 8, kNone,
         {"f9a8e5 4f2c48 25ea66", "cebdb9 11efa2 c2ad56"},
         {"e5a8f9 482c4f 66ea25", "b9bdce a2ef11 56adc2"}},
        {"rgb 8", 2, 8, kSub,
         {"285df9 f005c5 77b4f0", "539ed3 ce8c40 47b112"},
         {"f95d28 be6218 ae168f", "d39e53 132a21 25db68"}},
        {"rgb 8", 2, 8, kUp,
         {"759f66 abc777 0cae11", "7fac23 7ba34c a4e487"},
         {"669f75 77c7ab 11ae0c", "894bf4 c36a26 9892b0"}},
        {"rgb 8", 2, 8, kAverage,
         {"b6cd0b 2b64f5 2a00d8", "7d96e7 e71293 142782"},
         {"0bcdb6 faca86 55656d", "ecfcd8 86f596 efd495"}},
        {"rgb 8", 2, 8, kPaeth,
         {"bf8b75 34f80c 96fa62", "ecc1fa 604363 ea9214"},
         {"758bbf 8183f3 e37d89", "6f4cab e48f53 f8213d"}},
        {"rgb 16", 2, 16, kNone,
         {"e1a827ab9a06 0862fb8b3554 9362f9d7488a", "59b119c65761 c12f365d8121 d988ee8176cd"},
         {"9a27e1 35fb08 48f993", "571959 8136c1 76eed9"}},
        {"rgb 16", 2, 16, kSub,
         {"74916380f6f3 3a646ba4a77f 0a3833f5be24", "a391f7684049 85a761cf1952 f27bf4c003e8"},
         {"f66374 9dceae 5b01b8", "40f7a3 595828 5c4c1a"}},
        {"rgb 16", 2, 16, kUp,
         {"75e7c7d8116c 5a80715a5c72 104666eb7126", "30063929ef3f 88a37b7bfacb 2f1d2ca32562"},
         {"11c775 5c715a 716610", "0000a5 56ece2 96923f"}},
        {"rgb 16", 2, 16, kAverage,
         {"003f4cc9bbef fa443fffe0a2 674ab92df051", "bc9b15f9237c f62e94f3c16e 81839640cd93"},
         {"bb4c00 3d65fa 0eebe4", "803bbc 1fe4d1 e37d5b"}},
        {"rgb 16", 2, 16, kPaeth,
         {"d7bb3fcb7abe e068e8724d32 27ba7a5ffb93", "a1e23b363de3 981271190e89 45e86a4b68e6"},
         {"7a3fd7 c727b7 c2a1de", "b77a78 d5eb10 3d5555"}},
        {"rgba 8", 6, 8, kNone,
         {"0b1ee530 260a9306 28ffa678", "71b6ce1b d2387cae 8757fe2a"},
         {"e51e0b30 930a2606 a6ff2878", "ceb6711b 7c38d2ae fe57872a"}},
        {"rgba 8", 6, 8, kSub,
         {"1ae84848 c7969544 ef829811", "fe11a3ba 3f563a26 9f0bdbd4"},
         {"48e81a48 dd7ee18c 7500d09d", "a311feba dd673de0 b872dcb4"}},
        {"rgba 8", 6, 8, kUp,
         {"503f11f4 4a7252ba 96e22d8f", "b15abcfa 4c18ff95 c04e5120"},
         {"113f50f4 52724aba 2de2968f", "cd9901ee 518a964f 7e3056af"}},
        {"rgba 8", 6, 8, kAverage,
         {"dae15d96 615dd3be b9ef4567", "3545950c 2fb948ae 34d5b081"},
         {"5de1da96 01cdce09 4555206b", "c3b5a257 aa7ae7de 273cb725"}},
        {"rgba 8", 6, 8, kPaeth,
         {"06747d80 c36e2893 2f2a262c", "738bb35b 2392b229 6b6efee8"},
         {"7d740680 a5e2c913 cb0cf83f", "30ff79db 2f91eca9 2d7a6391"}},
        {"rgba 16", 6, 16, kNone,
         {"2f944cbd71f4032b c60768073692920c 007dc1cd4b5b4c52",
          "9282c33f78ec8ece 1dc2a098164b8500 69ee91884baa5098"},
         {"714c2f03 3668c692 4bc1004c", "78c3928e 16a01d85 4b916950"}},
        {"rgba 16", 6, 16, kSub,
         {"8ec871fc296d5f1f 5c9cbb1a74f4dfc2 ce4af781acb6e09c",
          "4cfaf10f4a40533d 6778b3fc52d194dc f3e28c2a119c9357"},
         {"29718e5f 9d2cea3e 4923b81e", "4af14c53 9ca4b3e7 ad30a67a"}},
        {"rgba 16", 6, 16, kUp,
         {"4d8dfad03740178d 3ec7a392f9c48c7a 01faabdd681d722a",
          "eed551cc9fe9ba31 2754833a1f851b8e fc0883dd75e59699"},
         {"37fa4d17 f9a33e8c 68ab0172", "d64b3bd1 182665a7 dd2efd08"}},
        {"rgba 16", 6, 16, kAverage,
         {"4e0e72ddd6eaf584 dc296e220bf2a90b 32fec403df451928",
          "9c8414fc387db9e6 b9f648a6ca7598a9 b2b2512c34cefa8d"},
         {"d6724ef5 76a70323 1a17332a", "a34dc333 56c21cc3 6cbdd970"}},
        {"rgba 16", 6, 16, kPaeth,
         {"41e699148f83df85 03cf9d7cb700f177 fe4d47800c6e8e7e",
          "68079365798346b8 176b7876c2c1af3f c68a1f8da5caab17"},
         {"8f9941df 463644d0 527d425e", "082ca925 caa4c0d4 6fc38609"}},
        // clang-format on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + ", filter " + std::to_string(int(c.filter)));
        Bytes scanlines;
        for (const char* row : c.filtered) {
            // Each stored row starts with its own filter type. An RGB 8 case therefore makes 2 *
            // (1 + 9) = 20 bytes of scanlines.
            scanlines.push_back(c.filter);
            Bytes bytes = hexBytes(row);
            scanlines.insert(scanlines.end(), bytes.begin(), bytes.end());
        }
        // ihdrData takes the depth before the colour type, the reverse of their order in Case. The
        // two rows go in as raw scanlines, so the decoder sees exactly the filtered bytes of the
        // table.
        DibResult r = decodeToDib(buildPng({{"IHDR", ihdrData(3, 2, c.depth, c.colorType)},
                                            {"IDAT", zlibOf(scanlines)},
                                            {"IEND", {}}}));
        // A failure has to end the test here, as the stride read below is meaningful only after a
        // successful decode.
        ASSERT_EQ(r.stage, "") << std::hex << r.error;
        Bytes want;
        for (const char* row : c.dib) {
            Bytes bytes = hexBytes(row);
            // The vector grows with zeros up to the stride: 3 grey bytes become 4 and 9 RGB bytes
            // become 12, while 12 RGBA bytes stay as they are.
            bytes.resize(r.format.stride);  // DIB rows are padded with zeros
            want.insert(want.end(), bytes.begin(), bytes.end());
        }
        // Both rows are compared at once, top row first, so a wrong row order or total size fails
        // as well as a wrong byte.
        EXPECT_EQ(r.bits, want);
    }
}

// Rows long enough for the decoder's 16-pixel blocks, and the lengths around them, plain and
// interlaced, against libpng. The filtered bytes are random. The rows' filter types are taken in
// turn from `filters`: its first 16, the rows of a plain picture, give every ordered pair of
// Average and Paeth, which are undone two rows at a time for one-byte DIB pixels, and either of
// them alone between other types and as the last row; then come runs of Paeth and of Average
// rows past the largest group of rows unfiltered together. In interlaced pictures the runs fall
// in passes of every size and cross from one pass to the next. The interlaced sizes leave passes
// empty (1 x 1, 1 x 9), one pixel wide (5 x 5) or one row high (40 x 3), and give the passes
// long runs of rows (17 x 70).
TEST(PngFilters, RowsOfEveryLengthMatchLibpng)
{
    const uint8_t filters[] = {kSub,     kUp,      kNone,    kAverage, kAverage, kAverage, kPaeth,
                               kPaeth,   kAverage, kPaeth,   kPaeth,   kPaeth,   kSub,     kAverage,
                               kUp,      kPaeth,   kPaeth,   kPaeth,   kPaeth,   kPaeth,   kPaeth,
                               kPaeth,   kPaeth,   kPaeth,   kAverage, kAverage, kAverage, kAverage,
                               kAverage, kAverage, kAverage, kAverage, kAverage, kNone};
    const struct {
        const char* layout;
        uint8_t colorType, depth;
    } layouts[] = {
        {"grey 1", 0, 1},       {"grey 2", 0, 2},         {"grey 8", 0, 8}, {"grey 16", 0, 16},
        {"grey alpha 8", 4, 8}, {"grey alpha 16", 4, 16}, {"rgb 8", 2, 8},  {"rgb 16", 2, 16},
        {"rgba 8", 6, 8},       {"rgba 16", 6, 16},
    };
    struct Size {
        uint32_t width, height;
        uint8_t interlace;
    };
    std::vector<Size> sizes;
    // One pixel; a block less one, one block, a block and one; two blocks and a part; grey 1 at
    // 129 pixels has one block of bytes and one byte more.
    for (uint32_t width : {1, 15, 16, 17, 40, 129})
        sizes.push_back({width, 16, 0});
    for (Size s : {Size{1, 1, 1}, {1, 9, 1}, {5, 5, 1}, {40, 3, 1}, {17, 70, 1}, {129, 20, 1}})
        sizes.push_back(s);
    uint32_t seed = 1;
    auto random = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return uint8_t(seed >> 16);
    };
    for (const auto& l : layouts)
        for (Size size : sizes) {
            uint32_t width = size.width, height = size.height;
            SCOPED_TRACE(std::string(l.layout) + ", " + std::to_string(width) + " x " +
                         std::to_string(height) + (size.interlace ? ", interlaced" : ""));
            unsigned channels = l.colorType == 2   ? 3
                                : l.colorType == 4 ? 2
                                : l.colorType == 6 ? 4
                                                   : 1;
            PngPass passes[7];
            int count = pngPasses(width, height, size.interlace == 1, passes);
            Bytes scanlines;
            size_t rows = 0;
            for (int p = 0; p < count; ++p) {
                size_t rowBytes = (size_t(passes[p].width) * l.depth * channels + 7) / 8;
                for (uint32_t y = 0; y < passes[p].height; ++y, ++rows) {
                    scanlines.push_back(filters[rows % sizeof filters]);
                    for (size_t i = 0; i < rowBytes; ++i)
                        scanlines.push_back(random());
                }
            }
            Bytes file =
                buildPng({{"IHDR", ihdrData(width, height, l.depth, l.colorType, size.interlace)},
                          {"IDAT", zlibOf(scanlines)},
                          {"IEND", {}}});
            Reference want;
            ASSERT_TRUE(decodeWithLibpng(file, &want));
            DibResult have = decodeToDib(file);
            ASSERT_EQ(have.stage, "") << std::hex << have.error;
            size_t used = (size_t(width) * have.format.bitsPerPixel + 7) / 8;
            for (uint32_t y = 0; y < height; ++y) {
                for (uint32_t x = 0; x < width; ++x)
                    ASSERT_EQ(dibColour(have, x, y), want.pixels[size_t(y) * width + x])
                        << "pixel (" << x << "," << y << ")";
                const uint8_t* row = have.bits.data() + size_t(y) * have.format.stride;
                for (size_t i = used; i < have.format.stride; ++i)
                    ASSERT_EQ(row[i], 0) << "padding of row " << y;
            }
        }
}

// The PNG standard's reconstruction of one filtered row, byte by byte in file order, for the
// tests below: `prev` is the unfiltered row above (zeros for the first row).
Bytes unfilterRow(uint8_t filter, const Bytes& raw, const Bytes& prev, size_t bpp)
{
    Bytes out(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        int a = i >= bpp ? out[i - bpp] : 0, b = prev[i], c = i >= bpp ? prev[i - bpp] : 0;
        int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
        int predictor[] = {0, a, b, (a + b) / 2, pa <= pb && pa <= pc ? a : pb <= pc ? b : c};
        out[i] = uint8_t(raw[i] + predictor[filter]);
    }
    return out;
}

// 8-bit RGB and RGBA rows of one filter (Paeth, Average) are unfiltered several at a time; each
// pattern names the rows' filters (N, S, U, A, P), so that groups of every size up to past the
// largest meet each other, the other filters and the picture's edges, at widths of 1, 2, 3, 4
// (RGB rows without padding) and 17 pixels. The bytes are random, half of them from values at
// the edges of the byte range to bring out Paeth's ties and the sums that overflow a byte. The
// whole DIB is compared, padding included.
TEST(PngFilters, RowGroupsMatchThePlainReconstruction)
{
    const char* patterns[] = {
        "PP",    "PPP",     "PPPP",         "PPPPP",          "PPPPPPP", "PPPPPPPPPPPPP",
        "AA",    "AAA",     "AAAA",         "AAAAA",          "AAAAAAA", "AAAAAAAAAAAAA",
        "PPAPP", "AAPAAAA", "NPPSAAUPPPPA", "PPPPPAAAAAPPPP",
    };
    const uint8_t edges[] = {0x00, 0x01, 0x7f, 0x80, 0xfe, 0xff};
    uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 16;
    };
    for (const char* pattern : patterns)
        for (uint8_t colorType : {2, 6})
            for (uint32_t width : {1u, 2u, 3u, 4u, 17u}) {
                size_t bpp = colorType == 2 ? 3 : 4, rowBytes = width * bpp;
                size_t stride = (rowBytes + 3) & ~size_t(3);
                SCOPED_TRACE(std::string(pattern) + (colorType == 2 ? ", RGB" : ", RGBA") +
                             ", width " + std::to_string(width));
                Bytes scanlines, want, prev(rowBytes, 0);
                for (const char* f = pattern; *f; ++f) {
                    uint8_t filter = uint8_t(std::string("NSUAP").find(*f));
                    Bytes raw(rowBytes);
                    for (uint8_t& v : raw)
                        v = next() % 2 ? edges[next() % 6] : uint8_t(next());
                    scanlines.push_back(filter);
                    scanlines.insert(scanlines.end(), raw.begin(), raw.end());
                    prev = unfilterRow(filter, raw, prev, bpp);
                    Bytes dib(stride, 0);
                    for (size_t x = 0; x < rowBytes; x += bpp) {
                        dib[x] = prev[x + 2], dib[x + 1] = prev[x + 1], dib[x + 2] = prev[x];
                        if (bpp == 4)
                            dib[x + 3] = prev[x + 3];
                    }
                    want.insert(want.end(), dib.begin(), dib.end());
                }
                uint32_t height = uint32_t(std::string(pattern).size());
                DibResult r = decodeToDib(buildPng({{"IHDR", ihdrData(width, height, 8, colorType)},
                                                    {"IDAT", zlibOf(scanlines)},
                                                    {"IEND", {}}}));
                ASSERT_EQ(r.stage, "") << std::hex << r.error;
                EXPECT_EQ(r.bits, want);
            }
}

}  // namespace
