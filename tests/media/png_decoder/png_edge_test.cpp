// Small hand-made pictures for the edge cases of the decoder: sizes, conversions, ignored and
// unknown chunks, the order of operations and damaged data.
#include <gtest/gtest.h>

#include <cstring>

#include "png_test_support.h"

namespace {

// Builds small PNG files in memory, from pixel rows with encodePng or from raw chunks with
// buildPng, and passes them to decodeToDib. Its result carries the stage that stopped the
// decoding, an error code, the DIB format and the DIB bytes; an empty stage means success. Damaged
// pictures are therefore pinned by both the stage and the code. One test works a PngLoader
// directly to fix the order load, inflate, then format or fill, and release. The tests share no
// state, only the helpers that build their input.
PngPicture rgb3x3(bool interlaced)
{
    PngPicture s{3, 3, 2, 8, interlaced, {}, {}};
    for (uint8_t y = 0; y < 3; ++y) {
        std::vector<uint8_t> row(9);
        for (uint8_t x = 0; x < 3; ++x) {
            // Red depends on both coordinates, green on x and blue on y, in separate ranges, so
            // swapped channels or misplaced pixels change the bytes. Pixel (2, 1) is 21, 102, 201.
            row[3 * x] = uint8_t(10 * x + y);
            row[3 * x + 1] = uint8_t(100 + x);
            row[3 * x + 2] = uint8_t(200 + y);
        }
        s.rows.push_back(row);
    }
    return s;
}

// The filtered scanlines of a picture: each row a filter byte and its bytes.
std::vector<uint8_t> scanlines(std::initializer_list<std::vector<uint8_t>> rows)
{
    std::vector<uint8_t> out;
    for (auto& r : rows)
        out.insert(out.end(), r.begin(), r.end());
    return out;
}

TEST(PngEdges, FifteenByteFileIsRefused)
{
    std::vector<uint8_t> file = encodePng(rgb3x3(false));
    // The signature takes 8 bytes, so 7 remain of the first chunk, one short of its 4-byte length
    // and 4-byte type.
    file.resize(15);
    DibResult r = decodeToDib(file);
    EXPECT_EQ(r.stage, "load");
    EXPECT_EQ(r.error, PngErrorBadData);
}

TEST(PngEdges, OnePixelRgbRowIsPaddedToFourBytes)
{
    DibResult r = decodeToDib(encodePng({1, 1, 2, 8, false, {{0x11, 0x22, 0x33}}, {}}));
    ASSERT_EQ(r.stage, "");
    EXPECT_EQ(r.format.bitsPerPixel, 24);
    EXPECT_EQ(r.format.stride, 4u);
    EXPECT_EQ(r.format.tableEntries, 0u);
    // The three samples turn from red, green, blue to blue, green, red, and a zero pads the row to
    // the 4-byte boundary a DIB needs.
    EXPECT_EQ(r.bits, (std::vector<uint8_t>{0x33, 0x22, 0x11, 0x00}));
}

TEST(PngEdges, InterlacedThreeByThreeEqualsItsTwin)
{
    DibResult plain = decodeToDib(encodePng(rgb3x3(false)));
    // In a 3 x 3 picture the second and third Adam7 passes hold no pixels, as they start at column
    // 4 and row 4. Such passes have no scanlines and no filter bytes, and the decoder must step
    // over them without reading any.
    DibResult interlaced = decodeToDib(encodePng(rgb3x3(true)));
    ASSERT_EQ(plain.stage, "");
    ASSERT_EQ(interlaced.stage, "");
    EXPECT_EQ(plain.bits, interlaced.bits);
    // Blue is 200 + y, so 200 also shows that the top row comes first; a bottom-up DIB would start
    // with 202.
    EXPECT_EQ(plain.bits[0], 200);  // B of pixel (0, 0)
}

TEST(PngEdges, ConversionsToTheDib)
{
    // Rows as PNG stores them, and the DIB row (with its padding) they must become.
    struct Case {
        const char* what;
        int colorType, depth;
        uint32_t width;
        // The palette is a flat run of red, green, blue triples and stays empty for the colour
        // types that carry none.
        std::vector<uint8_t> row, palette;
        // PNG's 2-bit pixels go into a 4-bit DIB. The grey row 0x1B holds 0, 1, 2, 3 and becomes
        // 0x01 0x23; the top two bits of 0xC0 give the fifth pixel, 3, stored as 0x30. The palette
        // byte 0xE4 holds 3, 2, 1, 0 and becomes 0x32 0x10.
        uint16_t dibBits;
        // Samples of 16 bits keep their first, high byte, and colours are reversed. The row 1, 2,
        // 3, 4, 5, 6 has the high bytes 1, 3, 5, which are stored as 5, 3, 1 and a zero of
        // padding.
        std::vector<uint8_t> dibRow;
    } cases[] = {
        {"grey 1", 0, 1, 10, {0xA5, 0xC0}, {}, 1, {0xA5, 0xC0, 0, 0}},
        {"grey 2 widened", 0, 2, 5, {0x1B, 0xC0}, {}, 4, {0x01, 0x23, 0x30, 0}},
        {"grey 4", 0, 4, 3, {0x12, 0x30}, {}, 4, {0x12, 0x30, 0, 0}},
        {"grey 16 high bytes", 0, 16, 2, {0xAB, 0xCD, 0x12, 0x34}, {}, 8, {0xAB, 0x12, 0, 0}},
        {"rgb 16 high bytes as bgr", 2, 16, 1, {1, 2, 3, 4, 5, 6}, {}, 24, {5, 3, 1, 0}},
        {"palette 2 widened",
         3,
         2,
         4,
         {0xE4},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
         4,
         {0x32, 0x10, 0, 0}},
        {"palette 8", 3, 8, 2, {1, 0}, {1, 2, 3, 4, 5, 6}, 8, {1, 0, 0, 0}},
        {"grey alpha 8 drops alpha", 4, 8, 2, {7, 200, 9, 100}, {}, 8, {7, 9, 0, 0}},
        {"grey alpha 16", 4, 16, 1, {7, 1, 200, 2}, {}, 8, {7, 0, 0, 0}},
        {"rgba 8 keeps alpha", 6, 8, 1, {1, 2, 3, 4}, {}, 32, {3, 2, 1, 4}},
        {"rgba 16", 6, 16, 1, {1, 9, 2, 9, 3, 9, 4, 9}, {}, 32, {3, 2, 1, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PngPicture picture{c.width, 1, c.colorType, c.depth, false, {c.row}, c.palette};
        DibResult r = decodeToDib(encodePng(picture));
        ASSERT_EQ(r.stage, "") << std::hex << r.error;
        EXPECT_EQ(r.format.bitsPerPixel, c.dibBits);
        // The comparison takes in the padding, so bytes left unset at the end of a row would fail
        // too.
        EXPECT_EQ(r.bits, c.dibRow);
    }
}

TEST(PngEdges, ColourTables)
{
    DibResult grey2 = decodeToDib(encodePng({4, 1, 0, 2, false, {{0x1B}}, {}}));
    ASSERT_EQ(grey2.stage, "");
    EXPECT_EQ(grey2.format.colorsUsed, 4u);
    ASSERT_EQ(grey2.format.tableEntries, 4u);
    for (int i = 0; i < 4; ++i) {
        // The four grey levels of 2 bits spread evenly over 0 to 255 in steps of 255 / 3 = 85: 0,
        // 85, 170, 255. An entry is blue, green, red and a zero.
        const uint8_t want[4] = {uint8_t(85 * i), uint8_t(85 * i), uint8_t(85 * i), 0};
        EXPECT_EQ(std::memcmp(grey2.format.table[i], want, 4), 0) << "entry " << i;
    }
    // Palette entries in PLTE order as blue, green, red, 0; colours used 0, so the table is full
    // length with the entries past PLTE black.
    DibResult pal = decodeToDib(encodePng({2, 1, 3, 1, false, {{0x40}}, {10, 20, 30, 40, 50, 60}}));
    ASSERT_EQ(pal.stage, "");
    EXPECT_EQ(pal.format.colorsUsed, 0u);
    EXPECT_EQ(pal.format.tableEntries, 2u);
    // The PLTE colour 10, 20, 30 appears reversed as 30, 20, 10, which is 1E 14 0A in hex.
    EXPECT_EQ(std::memcmp(pal.format.table[0], "\x1E\x14\x0A\x00", 4), 0);
    EXPECT_EQ(std::memcmp(pal.format.table[1], "\x3C\x32\x28\x00", 4), 0);
    DibResult pal4 =
        decodeToDib(encodePng({2, 1, 3, 2, false, {{0x40}}, {10, 20, 30, 40, 50, 60}}));
    ASSERT_EQ(pal4.stage, "");
    // The 2-bit picture is widened to a 4-bit DIB, so its table has 16 entries although PLTE gives
    // two colours. Entry 2 is the first one past them.
    EXPECT_EQ(pal4.format.tableEntries, 16u);
    EXPECT_EQ(std::memcmp(pal4.format.table[2], "\0\0\0\0", 4), 0);
}

TEST(PngEdges, AncillaryChunksAreIgnoredAndUnknownCriticalOnesRefused)
{
    PngPicture plain = rgb3x3(false);
    PngPicture extras = plain;
    extras.withText = extras.withTransparency = true;
    std::vector<uint8_t> withExtras = encodePng(extras);
    // Makes sure the extra chunks really are in the file; otherwise the comparison below would set
    // a picture against itself.
    ASSERT_NE(withExtras, encodePng(plain));
    EXPECT_EQ(decodeToDib(withExtras).bits, decodeToDib(encodePng(plain)).bits);

    // One scanline of a 1 x 1 RGB picture: filter type 0, then the three samples.
    std::vector<uint8_t> image = zlibOf({0, 1, 2, 3});
    // In a PNG chunk type a lower-case first letter marks the chunk as ancillary. So abCD may be
    // skipped, while ABCD is critical and must stop the load because the decoder does not know it.
    for (auto [type, stage, error] : {std::tuple{"abCD", "", 0u}, {"ABCD", "load", 0x2001u}}) {
        SCOPED_TRACE(type);
        DibResult r = decodeToDib(buildPng(
            {{"IHDR", ihdrData(1, 1, 8, 2)}, {type, {1, 2}}, {"IDAT", image}, {"IEND", {}}}));
        EXPECT_EQ(r.stage, stage);
        EXPECT_EQ(r.error, error);
    }
}

TEST(PngEdges, OperationsOutOfOrder)
{
    std::vector<uint8_t> file = encodePng(rgb3x3(false));
    PngLoader png;
    PngDibFormat format;
    uint8_t bits[64];
    EXPECT_FALSE(inflatePngScanlines(&png));
    EXPECT_EQ(png.error, PngErrorOutOfOrder);
    ASSERT_TRUE(loadPngBytes(&png, file.data(), file.size()));
    // Loading alone is not enough: both the format and the rows need the inflated scanlines.
    EXPECT_FALSE(pngDibFormat(&png, &format));
    EXPECT_EQ(png.error, PngErrorOutOfOrder);
    EXPECT_FALSE(fillDibRows(&png, bits, sizeof bits));
    EXPECT_EQ(png.error, PngErrorOutOfOrder);
    EXPECT_FALSE(loadPngBytes(&png, file.data(), file.size()));
    EXPECT_EQ(png.error, PngErrorNotEmpty);
    // The refused calls, the second load among them, leave the loaded picture as it was, so the
    // inflate that follows still works.
    EXPECT_EQ(png.state, kPngStateLoaded);
    ASSERT_TRUE(inflatePngScanlines(&png));
    // Inflating is a single step from loaded to decoded; a repeat is refused and leaves the
    // decoded state in place.
    EXPECT_FALSE(inflatePngScanlines(&png));
    EXPECT_EQ(png.error, PngErrorOutOfOrder);
    EXPECT_EQ(png.state, kPngStateDecoded);
    // Filling twice gives the same rows.
    uint8_t again[64];
    // 9 bytes of pixels are padded to 12, and three such rows take 36 bytes.
    ASSERT_TRUE(fillDibRows(&png, bits, 36));
    ASSERT_TRUE(fillDibRows(&png, again, 36));
    EXPECT_EQ(std::memcmp(bits, again, 36), 0);
    releasePngLoader(&png);
    // Release returns the loader to its empty state, the one in which a load is accepted, so the
    // same object can be used again.
    EXPECT_EQ(png.state, kPngStateEmpty);
    EXPECT_EQ(png.scanlines, nullptr);
    EXPECT_TRUE(loadPngBytes(&png, file.data(), file.size()));
    releasePngLoader(&png);
}

TEST(PngEdges, DamagedOrHostilePictures)
{
    // 2 x 1 grey 8: each case lists its chunks and where it must stop.
    std::vector<uint8_t> good = zlibOf(scanlines({{0, 5, 6}}));
    // A correct scanline here is 3 bytes, the filter type and two pixels. This one inflates to 4
    // and the next to 2, so each misses the expected size by one byte.
    std::vector<uint8_t> tooLong = zlibOf(scanlines({{0, 5, 6, 7}}));
    std::vector<uint8_t> tooShort = zlibOf(scanlines({{0, 5}}));
    // PNG defines filter types 0 to 4. The size is right, so inflating succeeds and the bad type
    // is met only when the rows are filled.
    std::vector<uint8_t> badFilter = zlibOf(scanlines({{5, 5, 6}}));
    // The cut falls inside the zlib stream, so neither half inflates alone: the decoder has to
    // join consecutive IDAT chunks. With a tEXt between them, the second half no longer counts.
    std::vector<uint8_t> split1(good.begin(), good.begin() + 3),
        split2(good.begin() + 3, good.end());
    struct Case {
        const char* what;
        std::vector<RawChunk> chunks;
        const char* stage;
        // Cases that break the format give 0x2000, an interlace method of 2 or RGB at 4 bits gives
        // 0x2001, and scanlines above the byte limit give 0x1001. The largest header asks for
        // about 2^34 bytes in each of nearly 2^31 rows, some 2^65 in all; that does not fit in 64
        // bits, and the refusal must hold there as well.
        unsigned error;
    } cases[] = {
        {"plain", {{"IHDR", ihdrData(2, 1, 8, 0)}, {"IDAT", good}}, "", 0},
        {"IDAT split in two",
         {{"IHDR", ihdrData(2, 1, 8, 0)}, {"IDAT", split1}, {"IDAT", split2}},
         "",
         0},
        {"IDAT run broken by a chunk",
         {{"IHDR", ihdrData(2, 1, 8, 0)}, {"IDAT", split1}, {"tEXt", {}}, {"IDAT", split2}},
         "decode",
         0x2000},
        {"first chunk not IHDR",
         {{"tEXt", {}}, {"IHDR", ihdrData(2, 1, 8, 0)}, {"IDAT", good}},
         "load",
         0x2000},
        {"short IHDR", {{"IHDR", {0, 0, 0, 2, 0, 0, 0, 1, 8, 0}}, {"IDAT", good}}, "load", 0x2000},
        {"width 0", {{"IHDR", ihdrData(0, 1, 8, 0)}, {"IDAT", good}}, "load", 0x2000},
        {"height 0", {{"IHDR", ihdrData(2, 0, 8, 0)}, {"IDAT", good}}, "load", 0x2000},
        {"interlace 2", {{"IHDR", ihdrData(2, 1, 8, 0, 2)}, {"IDAT", good}}, "load", 0x2001},
        {"rgb 4-bit", {{"IHDR", ihdrData(2, 1, 4, 2)}, {"IDAT", good}}, "load", 0x2001},
        {"no IDAT", {{"IHDR", ihdrData(2, 1, 8, 0)}, {"IEND", {}}}, "decode", 0x2000},
        {"too much image data",
         {{"IHDR", ihdrData(2, 1, 8, 0)}, {"IDAT", tooLong}},
         "decode",
         0x2000},
        {"too little image data",
         {{"IHDR", ihdrData(2, 1, 8, 0)}, {"IDAT", tooShort}},
         "decode",
         0x2000},
        {"filter type 5", {{"IHDR", ihdrData(2, 1, 8, 0)}, {"IDAT", badFilter}}, "fill", 0x2000},
        {"palette without PLTE",
         {{"IHDR", ihdrData(2, 1, 8, 3)}, {"IDAT", good}},
         "decode",
         0x2000},
        {"huge header, tiny data",
         {{"IHDR", ihdrData(4000, 4000, 8, 0)}, {"IDAT", good}},
         "decode",
         0x2000},
        // Grey 8 rows of 32767 pixels take 2^15 bytes with their filter byte: 2^15 of them fill
        // the 1 GiB limit exactly, and are refused only for want of data.
        {"scanlines of exactly the byte limit",
         {{"IHDR", ihdrData(32767, 32768, 8, 0)}, {"IDAT", good}},
         "decode",
         0x2000},
        {"scanlines one row over the byte limit",
         {{"IHDR", ihdrData(32767, 32769, 8, 0)}, {"IDAT", good}},
         "decode",
         0x1001},
        {"largest header: 2^31 - 1 squared, 64-bit pixels",
         {{"IHDR", ihdrData(0x7FFFFFFF, 0x7FFFFFFF, 16, 6)}, {"IDAT", good}},
         "decode",
         0x1001},
        {"largest header, interlaced",
         {{"IHDR", ihdrData(0x7FFFFFFF, 0x7FFFFFFF, 16, 6, 1)}, {"IDAT", good}},
         "decode",
         0x1001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DibResult r = decodeToDib(buildPng(c.chunks));
        EXPECT_EQ(r.stage, c.stage);
        EXPECT_EQ(r.error, c.error) << "have 0x" << std::hex << r.error << ", want 0x" << c.error;
        // Only the plain and the split picture get here, and both must give the same row. Neither
        // has an IEND, so decoding does not depend on one.
        if (r.stage.empty()) {
            EXPECT_EQ(r.bits, (std::vector<uint8_t>{5, 6, 0, 0}));
        }
    }
}

// Many pixels in few bytes: 8193 x 4096 at one bit each is 4 MB of scanlines, held in a file of
// a few kilobytes. Only the first and the last pixel are white.
TEST(PngEdges, ManyPixelsInASmallBufferDecode)
{
    const uint32_t width = 8193, height = 4096;
    // 8193 is one more than a multiple of 8, so a row takes 1025 bytes and the last holds a single
    // pixel.
    const size_t rowBytes = (width + 7) / 8;
    std::vector<uint8_t> rows(height * (1 + rowBytes), 0);
    // Byte 0 is the filter type of the first row, so the pixels begin at byte 1, with the leftmost
    // in the top bit.
    rows[1] = 0x80;
    rows[rows.size() - 1] = 0x80;
    std::vector<uint8_t> file =
        buildPng({{"IHDR", ihdrData(width, height, 1, 0)}, {"IDAT", zlibOf(rows)}, {"IEND", {}}});
    // The scanlines are 4096 * 1026 = 4,202,496 bytes. Deflate reaches at most about 1032 to 1, so
    // the file is close to the smallest that can hold them, and a guard that weighs the claimed
    // size against the file size has to let it through.
    ASSERT_LT(file.size(), 8000u);
    DibResult r = decodeToDib(file);
    ASSERT_EQ(r.stage, "") << std::hex << r.error;
    ASSERT_EQ(r.format.stride, 1028u);
    std::vector<uint8_t> want(size_t(r.format.stride) * height, 0);
    want[0] = 0x80;
    // The last row begins one stride before the end. Its pixel byte is at offset 1024, followed by
    // the three padding bytes that bring 1025 up to 1028.
    want[want.size() - r.format.stride + rowBytes - 1] = 0x80;
    EXPECT_EQ(r.bits, want);
}

TEST(PngEdges, EveryTruncationFailsUntilTheImageDataIsComplete)
{
    PngPicture picture = rgb3x3(false);
    std::vector<uint8_t> file = encodePng(picture);
    DibResult whole = decodeToDib(file);
    ASSERT_EQ(whole.stage, "");
    // An empty chunk is 12 bytes: 4 of length, 4 of type and 4 of checksum.
    size_t iend = file.size() - 12;  // IEND is last and empty
    for (size_t n = 0; n < file.size(); ++n) {
        std::vector<uint8_t> cut(file.begin(), file.begin() + n);
        DibResult r = decodeToDib(cut);
        // A cut before IEND loses part of the image data or its chunk, and any failing stage will
        // do. From there on the pixels are complete, and a missing or partial IEND must not change
        // the result.
        if (n < iend) {
            EXPECT_NE(r.stage, "") << "cut at " << n;
        } else {
            EXPECT_EQ(r.bits, whole.bits) << "cut at " << n;
        }
    }
}

}  // namespace
