// The player's fixed resources, read back from this test executable (which links the same
// resource object as zibel-player.exe) with the loaders the program uses.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>

namespace {

// The fields follow the first 18 bytes of a dialog template: 4 + 4 + 2 + 8. x, y, cx and cy must
// stay adjacent and in this order, because readTemplate fills all four with one 8-byte copy that
// starts at x.
struct DialogHeader {
    DWORD style;
    DWORD exStyle;
    WORD items;
    short x, y, cx, cy;
};

// Reads the fixed part of a DIALOG template and its font, or fails the test.
void readTemplate(int id, DialogHeader* header, WORD* pointSize, std::string* face, bool* empty)
{
    // A null module means the executable of the running process, so the lookup reads the resources
    // linked into this test.
    HRSRC info = FindResourceA(nullptr, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(5));  // RT_DIALOG
    ASSERT_NE(info, nullptr) << "template " << id;
    auto* p = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, info)));
    ASSERT_NE(p, nullptr);
    std::memcpy(&header->style, p, 4);
    std::memcpy(&header->exStyle, p + 4, 4);
    std::memcpy(&header->items, p + 8, 2);
    std::memcpy(&header->x, p + 10, 8);
    // 18 is the end of the fixed part: 4 + 4 + 2 + 8. From here on the template is a run of 16-bit
    // words.
    auto* w = reinterpret_cast<const WORD*>(p + 18);
    // Menu, class and caption: each an empty string (one zero word) in an empty template.
    *empty = w[0] == 0 && w[1] == 0 && w[2] == 0;
    // Skipping exactly three words is right only when menu, class and caption are all empty; a
    // longer one would shift the font fields, so size and face mean something only if *empty is
    // true.
    w += 3;
    *pointSize = *w++;
    face->clear();
    while (*w != 0)
        face->push_back(static_cast<char>(*w++));
}

}  // namespace

TEST(PlayerResources, DialogTemplatesAreEmptyChildPanes)
{
    struct {
        int id;
        DWORD style;
    } cases[] = {
        {1001, WS_CHILD | WS_BORDER | WS_VSCROLL | WS_HSCROLL | DS_SETFONT},
        {1002, WS_CHILD | WS_BORDER | DS_SETFONT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        DialogHeader h = {};
        WORD points = 0;
        std::string face;
        bool empty = false;
        // A failed ASSERT inside the helper leaves only the helper. The loop then goes on with the
        // zeroed header, and the style check fails as well.
        readTemplate(c.id, &h, &points, &face, &empty);
        EXPECT_EQ(h.style, c.style) << std::hex << "have " << h.style << ", want " << c.style;
        EXPECT_EQ(h.exStyle, 0u);
        EXPECT_EQ(h.items, 0) << "no controls: all are created at run time";
        EXPECT_EQ(h.x, 0);
        EXPECT_EQ(h.y, 0);
        EXPECT_EQ(h.cx, 86);
        EXPECT_EQ(h.cy, 100);
        EXPECT_TRUE(empty) << "no menu, class or caption";
        EXPECT_EQ(points, 8);
        EXPECT_EQ(face, "MS Sans Serif");
    }
}

TEST(PlayerResources, CursorIsAMonochromeHandWithItsHotSpotOnTheFingerTip)
{
    HCURSOR cursor = LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1003));
    ASSERT_NE(cursor, nullptr);
    ICONINFO info = {};
    ASSERT_TRUE(GetIconInfo(cursor, &info));
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(info.xHotspot, 6u);
    EXPECT_EQ(info.yHotspot, 0u);
    EXPECT_EQ(info.hbmColor, nullptr) << "monochrome: mask only";
    BITMAP mask = {};
    ASSERT_TRUE(GetObjectA(info.hbmMask, sizeof mask, &mask));
    EXPECT_EQ(mask.bmWidth, 32);
    EXPECT_EQ(mask.bmHeight, 64) << "AND and XOR halves of 32 rows each";
    // The hot spot must be on an opaque pixel: AND bit 0 in the top half.
    HDC dc = CreateCompatibleDC(nullptr);
    // The old bitmap goes back before the clean-up below, since GDI does not delete a bitmap that
    // is still selected into a device context.
    HGDIOBJ old = SelectObject(dc, info.hbmMask);
    EXPECT_EQ(GetPixel(dc, 6, 0) & 0xFFFFFF, 0u) << "hot spot is not on the hand";
    EXPECT_NE(GetPixel(dc, 31, 31) & 0xFFFFFF, 0u) << "a corner should be transparent";
    SelectObject(dc, old);
    DeleteDC(dc);
    // GetIconInfo hands out bitmaps that the caller must delete. There is no colour bitmap here,
    // and the cursor itself is shared, so the mask is all there is to free.
    DeleteObject(info.hbmMask);
}

TEST(PlayerResources, IconsLoad)
{
    struct {
        LPCSTR name;
    } cases[] = {{MAKEINTRESOURCEA(1004)}, {MAKEINTRESOURCEA(1005)}, {"A"}};
    for (const auto& c : cases) {
        // A numbered resource is a small integer stored in the pointer, so it must not be read as
        // a string; only "A" is real text.
        SCOPED_TRACE(IS_INTRESOURCE(c.name) ? std::to_string(reinterpret_cast<UINT_PTR>(c.name))
                                            : std::string(c.name));
        // LoadIconA returns a shared icon at the system's standard size, hence the SM_CXICON check
        // below and no DestroyIcon for it.
        HICON icon = LoadIconA(GetModuleHandleA(nullptr), c.name);
        ASSERT_NE(icon, nullptr);
        ICONINFO info = {};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        EXPECT_TRUE(info.fIcon);
        BITMAP colour = {};
        ASSERT_TRUE(GetObjectA(info.hbmColor, sizeof colour, &colour));
        EXPECT_EQ(colour.bmWidth, GetSystemMetrics(SM_CXICON));
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        // Without LR_SHARED this icon belongs to the caller, which is why it is destroyed, unlike
        // the one above.
        HICON small = static_cast<HICON>(
            LoadImageA(GetModuleHandleA(nullptr), c.name, IMAGE_ICON, 16, 16, 0));
        EXPECT_NE(small, nullptr) << "a 16 x 16 image for small buttons and title bars";
        DestroyIcon(small);
    }
}
