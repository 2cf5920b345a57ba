// The picture loader under Wine, with real resources compiled into this executable: the OLE path
// for BMP, JPEG and GIF, the PNG path, fitting into the box, and what is shown on failure.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "media/picture_fit_win.h"
#include "media/picture_loader_win.h"
#include "media/png_loader_win.h"
#include "tests/support/message_box_catcher_win.h"

namespace {

// Runs the picture loader and the PNG loader beneath it on resources of the running test
// executable, named by number. loadPicture takes a module, a resource id and a box, and hands back
// a bitmap that the test measures, reads and then deletes, or null on failure. A MessageBoxCatcher
// records the message boxes shown while it is alive, so failures can be told apart as silent or
// reported. The PNG tests drive the lower steps by hand on one PngLoader: load, inflate, create
// the bitmap, release.
HINSTANCE self()
{
    return GetModuleHandleA(nullptr);
}

// The pixels of a bitmap as 32-bit BGRX rows, top-down.
std::vector<uint32_t> pixelsOf(HBITMAP bitmap)
{
    int width, height;
    pictureSize(bitmap, &width, &height);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height asks GDI for the top row first, so pixels[0] is the top left pixel. A
    // positive one would give the bottom row first.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    // At 32 bits a row is exactly width * 4 bytes with no padding, which is why width * height
    // entries are enough for the buffer.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<uint32_t> pixels(size_t(width) * height);
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, bitmap, 0, height, pixels.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    return pixels;
}

TEST(PictureLoader, PicturesAreFittedIntoTheBox)
{
    // The sizes follow from the smaller of the two ratios of box to picture. For 520 x 130 in 260
    // x 260 that is min(0.5, 2), giving 260 x 65; for the 260 x 260 GIF in 260 x 100 it is the
    // height's 100 / 260, giving 100 x 100.
    struct Case {
        const char* what;
        int id, boxWidth, boxHeight, width, height;
    } cases[] = {
        {"BMP 520 x 130, shrunk", 401, 260, 260, 260, 65},
        {"JPEG 130 x 65, enlarged", 402, 260, 260, 260, 130},
        {"GIF the size of the box", 403, 260, 260, 260, 260},
        {"GIF in a grid row's height", 403, 260, 100, 100, 100},
        {"PNG 520 x 130 from raw data", 406, 260, 260, 260, 65},
    };
    // One catcher spans the whole loop, so the single check after it covers the five loads
    // together.
    MessageBoxCatcher catcher;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HBITMAP bitmap = loadPicture(self(), c.id, c.boxWidth, c.boxHeight);
        ASSERT_NE(bitmap, nullptr);
        int width = 0, height = 0;
        pictureSize(bitmap, &width, &height);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        DeleteObject(bitmap);
    }
    EXPECT_TRUE(catcher.boxes().empty());
}

TEST(PictureLoader, StoredBytesAreRestoredAndLeftIntact)
{
    // Blue 0xA5 is stored as 0x5A; at its own size the picture is copied unscaled.
    HBITMAP colour = loadPicture(self(), 404, 4, 4);
    ASSERT_NE(colour, nullptr);
    std::vector<uint32_t> pixels = pixelsOf(colour);
    // 4 x 4 pixels make 16. The check also keeps the loop below from passing on an empty vector.
    ASSERT_EQ(pixels.size(), 16u);
    // The mask drops the fourth byte, which BI_RGB leaves without meaning. 0xFF00A5 is red 0xFF,
    // green 0 and blue 0xA5.
    for (uint32_t p : pixels)
        EXPECT_EQ(p & 0xFFFFFF, 0xFF00A5u) << std::hex << p;
    DeleteObject(colour);

    // Loading one resource twice shows whether the first load changed the stored bytes: had it
    // restored them in place, the second would start from different data and the pixels would
    // differ.
    HBITMAP first = loadPicture(self(), 401, 260, 260);
    HBITMAP second = loadPicture(self(), 401, 260, 260);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(pixelsOf(first), pixelsOf(second));
    DeleteObject(first);
    DeleteObject(second);
}

TEST(PictureLoader, MissingOrUnreadablePicturesGiveNoneSilently)
{
    MessageBoxCatcher catcher;
    for (int id : {405, 407, 410, 411}) {
        EXPECT_EQ(loadPicture(self(), id, 260, 260), nullptr) << id;
    }
    EXPECT_TRUE(catcher.boxes().empty());
    // The starting values differ from the expected 260 and 0, so the checks prove that both
    // outputs are written for a null bitmap.
    int width = 0, height = -1;
    pictureSize(nullptr, &width, &height);
    EXPECT_EQ(width, 260);
    EXPECT_EQ(height, 0);
    EXPECT_EQ(fitPicture(nullptr, 260, 260), nullptr);
}

TEST(PictureLoader, BrokenPngPicturesAreReported)
{
    struct Case {
        int id;
        const char* text;
    } cases[] = {
        {408, "Error: couldn't decode PNG resource"},
        {409, "Error: couldn't create bitmap"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // A new catcher for each case keeps the count of one box from including the box of the
        // case before.
        MessageBoxCatcher catcher;
        ASSERT_TRUE(catcher.installed());
        EXPECT_EQ(loadPicture(self(), c.id, 260, 260), nullptr);
        // This must stop the test on failure, because the next line indexes the first box.
        ASSERT_EQ(catcher.boxes().size(), 1u);
        const CaughtMessageBox& box = catcher.boxes()[0];
        EXPECT_EQ(box.caption, "Information");
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.icon, UINT(MB_ICONERROR));
        EXPECT_EQ(box.owner, nullptr);
    }
}

TEST(PictureLoader, APictureThatIsNoBitmapIsReported)
{
    MessageBoxCatcher catcher;
    EXPECT_EQ(loadPicture(self(), 412, 260, 260), nullptr);
    ASSERT_EQ(catcher.boxes().size(), 1u);
    const CaughtMessageBox& box = catcher.boxes()[0];
    EXPECT_EQ(box.caption, "Information");
    // rfind from position 0 can match only at the start, so this tests the prefix. The number
    // after it comes from the system and is not pinned.
    EXPECT_EQ(box.text.rfind("CopyImage plante avec l'erreur : ", 0), 0u) << box.text;
    EXPECT_EQ(box.text.back(), '\n');  // the system error code, then a line end
    EXPECT_EQ(box.icon, UINT(MB_ICONINFORMATION));
    EXPECT_EQ(box.owner, nullptr);
}

TEST(PngLoaderWin, ResourceErrorsAndOrder)
{
    struct Case {
        int id;
        unsigned error;
    } cases[] = {{411, PngErrorNoResource}, {410, PngErrorNoResourceData}, {407, PngErrorBadData}};
    for (const Case& c : cases) {
        // A failed load leaves the loader in the empty state, as checked below, so these loaders
        // need no release.
        PngLoader png;
        EXPECT_FALSE(loadPngResource(&png, self(), c.id));
        EXPECT_EQ(png.error, c.error) << c.id;
        EXPECT_EQ(png.state, kPngStateEmpty);
    }
    PngLoader png;
    ASSERT_TRUE(loadPngResource(&png, self(), 406));
    EXPECT_FALSE(loadPngResource(&png, self(), 406));
    EXPECT_EQ(png.error, PngErrorNotEmpty);
    // The picture is loaded but not yet inflated, so no bitmap can be made. The error now replaces
    // the one from the refused second load.
    EXPECT_EQ(createPngBitmap(&png), nullptr);
    EXPECT_EQ(png.error, PngErrorOutOfOrder);
    releasePngLoader(&png);
}

TEST(PngLoaderWin, BitmapIsATopDownDibSectionFilledByTheCore)
{
    PngLoader png;
    ASSERT_TRUE(loadPngResource(&png, self(), 406));
    ASSERT_TRUE(inflatePngScanlines(&png));
    HBITMAP bitmap = createPngBitmap(&png);
    ASSERT_NE(bitmap, nullptr);
    DIBSECTION dib{};
    // GetObject fills a whole DIBSECTION only for a bitmap made as a DIB section; for another
    // bitmap it returns the smaller size of a BITMAP.
    ASSERT_EQ(GetObjectA(bitmap, sizeof dib, &dib), int(sizeof dib));
    EXPECT_EQ(dib.dsBmih.biWidth, 520);
    EXPECT_EQ(dib.dsBm.bmHeight, 130);
    EXPECT_EQ(dib.dsBm.bmBitsPixel, 24);
    // 520 pixels of 3 bytes are 1560 bytes, already a multiple of 4, so these rows have no
    // padding.
    EXPECT_EQ(dib.dsBm.bmWidthBytes, 1560);
    PngDibFormat format;
    ASSERT_TRUE(pngDibFormat(&png, &format));
    std::vector<uint8_t> want(format.imageSize());
    ASSERT_TRUE(fillDibRows(&png, want.data(), want.size()));
    // The core fills a separate buffer from the same loader, and the bitmap's own memory must
    // match it byte for byte.
    EXPECT_EQ(memcmp(dib.dsBm.bmBits, want.data(), want.size()), 0);
    // Rows run top-down: row y of the picture holds green y.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 128));
    EXPECT_EQ(GetPixel(dc, 519, 129), RGB(255, 129, 128));
    // The bitmap has to leave the DC before it can be deleted further down.
    SelectObject(dc, old);
    DeleteDC(dc);
    // A second bitmap from the same loader is the same picture.
    HBITMAP again = createPngBitmap(&png);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(png.state, kPngStateDecoded);
    DeleteObject(again);
    DeleteObject(bitmap);
    releasePngLoader(&png);
}

}  // namespace
