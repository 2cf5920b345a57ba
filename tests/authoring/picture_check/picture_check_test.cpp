// The build's picture check on whole and damaged BMP, GIF and JPEG files: stb_image alone would
// decode a BMP or GIF cut short, so these cases show that the check sees the damage.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "authoring/source/picture_check.h"
#include "tests/support/picture_files.h"

namespace {

using Bytes = std::vector<unsigned char>;
using namespace picture_files;

Bytes cut(Bytes b, std::size_t drop)
{
    b.resize(b.size() - drop);
    return b;
}

// A 2 x 2 RLE8 bitmap: one run per row, each row ended, then the end-of-bitmap mark.
Bytes rle8File()
{
    Bytes b = bmpFile(2, 2, 24);
    b.resize(54 + 1024);
    putLe(b, 10, static_cast<std::uint32_t>(b.size()), 4);
    putLe(b, 28, 8, 2);
    putLe(b, 30, 1, 4);
    for (unsigned char c : {2, 5, 0, 0, 2, 7, 0, 0, 0, 1})
        b.push_back(c);
    putLe(b, 2, static_cast<std::uint32_t>(b.size()), 4);
    return b;
}

TEST(PictureCheck, WholePicturesPassWithTheirSize)
{
    const struct {
        const char* what;
        Bytes file;
        unsigned width, height;
    } cases[] = {
        {"24-bit BMP", bmpFile(3, 2), 3, 2}, {"1-bit BMP", bmpFile(17, 3, 1), 17, 3},
        {"RLE8 BMP", rle8File(), 2, 2},      {"GIF", gifFile(), 2, 1},
        {"JPEG", jpegFile(), 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PictureCheck check = checkPicture(c.file);
        EXPECT_EQ(check.problem, "");
        EXPECT_EQ(check.width, c.width);
        EXPECT_EQ(check.height, c.height);
    }
}

TEST(PictureCheck, DamagedPicturesAreRefused)
{
    Bytes hugeGif = gifFile();
    putLe(hugeGif, 6, 0xFFFFFFFF, 4);  // 65535 x 65535, in a file of 43 bytes
    Bytes hugeBmp = bmpFile(2, 2);
    putLe(hugeBmp, 18, 100000, 4);
    putLe(hugeBmp, 22, 100000, 4);
    Bytes badJpeg = jpegFile();
    badJpeg[159] = 0x00;  // the frame header's marker, 0xFFC0
    // A Huffman table claiming 16 x 32 codes: the decoder would write past its 256-entry table.
    Bytes bigTable = jpegFile();
    for (std::size_t i = 0; i + 1 < bigTable.size(); ++i)
        if (bigTable[i] == 0xFF && bigTable[i + 1] == 0xC4) {
            std::fill(bigTable.begin() + i + 5, bigTable.begin() + i + 21, 32);
            break;
        }
    // The scan's second component decoding with tables 2, which no table segment defines.
    Bytes undefinedTable = jpegFile();
    for (std::size_t i = 0; i + 1 < undefinedTable.size(); ++i)
        if (undefinedTable[i] == 0xFF && undefinedTable[i + 1] == 0xDA)
            undefinedTable[i + 8] = 0x22;
    const struct {
        const char* what;
        Bytes file;
        const char* problem;
    } cases[] = {
        {"BMP cut short", cut(bmpFile(40, 30), 100), "a damaged BMP (cut short"},
        {"BMP claiming 100000 x 100000 pixels", hugeBmp, "a damaged BMP (cut short"},
        {"BMP with pixel data past its end", cut(bmpFile(2, 2), 16), "pixel data would start"},
        {"RLE8 BMP cut short", cut(rle8File(), 6), "compressed pixel data is cut short"},
        {"GIF without its trailer", cut(gifFile(), 1), "a damaged GIF (cut short)"},
        {"GIF cut in its image data", cut(gifFile(), 4), "a damaged GIF (cut short)"},
        {"GIF claiming 65535 x 65535 pixels", hugeGif, "too large to check"},
        // Cut by 2 to 8 bytes, the pixels still decode with some stb_image versions and not others.
        {"JPEG without its end marker", cut(jpegFile(), 2),
         "its scan data ends with no end-of-image"},
        {"JPEG cut in its scan data", cut(jpegFile(), 6),
         "its scan data ends with no end-of-image"},
        {"JPEG cut in its scan header", cut(jpegFile(), 8), "cut short in its 0xFFDA segment at"},
        {"JPEG cut in a table", cut(jpegFile(), 150), "cut short in its 0xFFDB segment at byte 89"},
        {"JPEG of headers only", cut(jpegFile(), 20), "cut short: no end-of-image marker"},
        {"JPEG without its frame header", badJpeg, "a damaged JPEG"},
        {"JPEG with an oversized Huffman table", bigTable, "more than 256 codes"},
        {"JPEG whose scan uses an undefined Huffman table", undefinedTable,
         "a damaged JPEG (a scan uses a Huffman table that the file does not define)"},
        {"JPEG whose Huffman segment is shorter than its table", shortHuffmanSegmentJpeg(),
         "a damaged JPEG (a Huffman table runs past the end of its segment)"},
        {"not a picture", Bytes{'h', 'e', 'l', 'l', 'o'}, "not a picture the player can show"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string problem = checkPicture(c.file).problem;
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
}

}  // namespace
