// A few bytes of file must not make the decoder allocate much, whatever size their header claims:
// the largest allocation it asks for is watched through the nothrow forms of operator new, which
// the decoder and the inflater use.
#include <gtest/gtest.h>

#include <new>

#include "png_test_support.h"

namespace {

size_t largestNothrowAllocation = 0;

void note(std::size_t size)
{
    if (size > largestNothrowAllocation)
        largestNothrowAllocation = size;
}

}  // namespace

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    note(size);
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    note(size);
    try {
        return ::operator new[](size);
    } catch (...) {
        return nullptr;
    }
}

namespace {

// The largest allocation made while the file is validated and its image data inflated.
size_t largestAllocationOf(const std::vector<uint8_t>& file, unsigned* error)
{
    largestNothrowAllocation = 0;
    PngLoader png;
    if (loadPngBytes(&png, file.data(), file.size()))
        inflatePngScanlines(&png);
    *error = png.error;
    releasePngLoader(&png);
    return largestNothrowAllocation;
}

TEST(PngMemory, TinyFilesClaimingHugePicturesAllocateNothingLarge)
{
    // One row of grey 8 image data, compressed: some 10 bytes.
    std::vector<uint8_t> data = zlibOf({0, 5, 6});
    struct Case {
        const char* what;
        std::vector<uint8_t> ihdr;
        unsigned error;
    } cases[] = {
        {"30000 x 30000 grey 8: 900 MB, under the byte limit", ihdrData(30000, 30000, 8, 0),
         PngErrorBadData},
        {"30000 x 30000 RGBA 8, interlaced: 3.6 GB", ihdrData(30000, 30000, 8, 6, 1),
         PngErrorNoMemory},
        {"one row of 2^31 - 1 pixels of 1 bit: 256 MB", ihdrData(0x7FFFFFFF, 1, 1, 0),
         PngErrorBadData},
        {"a column of 2^28 grey 8 pixels: 512 MB", ihdrData(1, 1u << 28, 8, 0), PngErrorBadData},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> file = buildPng({{"IHDR", c.ihdr}, {"IDAT", data}, {"IEND", {}}});
        ASSERT_LT(file.size(), 100u);
        unsigned error = 0;
        EXPECT_LT(largestAllocationOf(file, &error), 64u * 1024);
        EXPECT_EQ(error, c.error) << std::hex << error;
    }
    // The watch sees the decoder's allocations: a picture that decodes allocates its scanlines.
    std::vector<uint8_t> rows(100 * (1 + 100), 0);
    std::vector<uint8_t> file =
        buildPng({{"IHDR", ihdrData(100, 100, 8, 0)}, {"IDAT", zlibOf(rows)}, {"IEND", {}}});
    unsigned error = 0;
    EXPECT_GE(largestAllocationOf(file, &error), rows.size());
    EXPECT_EQ(error, 0u);
}

}  // namespace
