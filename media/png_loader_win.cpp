/*
 * Turns a PNG stored as a raw-data resource into a GDI bitmap. One PngLoader carries the state
 * through load, inflate, bitmap creation and release, in that order, and the finished bitmap then
 * goes to fitPicture. A failing step leaves its reason in the loader's error field until the
 * release clears it.
 */
#include "media/png_loader_win.h"

#include "media/picture_fit_win.h"

bool loadPngResource(PngLoader* png, HMODULE module, int id)
{
    if (png->state != kPngStateEmpty) {
        png->error = PngErrorNotEmpty;
        return false;
    }
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), RT_RCDATA);
    if (!found) {
        png->error = PngErrorNoResource;
        return false;
    }
    HGLOBAL loaded = LoadResource(module, found);
    DWORD size = SizeofResource(module, found);
    // The pointer leads into the module's own image, so nothing is freed here, and the module must
    // stay loaded while the loader is in use.
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes || size == 0) {
        png->error = PngErrorNoResourceData;
        return false;
    }
    return loadPngBytes(png, static_cast<const uint8_t*>(bytes), size);
}

HBITMAP createPngBitmap(PngLoader* png)
{
    PngDibFormat format;
    if (!pngDibFormat(png, &format))
        return nullptr;
    // BITMAPINFO needs DWORD alignment.
    union {
        BITMAPINFO info;
        uint8_t bytes[kPngDibInfoMax];
    } header;
    pngDibInfo(format, header.bytes);
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(screen, &header.info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (!bitmap || !bits) {
        if (bitmap)
            DeleteObject(bitmap);
        png->error = PngErrorNoBitmap;
        return nullptr;
    }
    if (!fillDibRows(png, static_cast<uint8_t*>(bits), format.imageSize())) {
        // A bad filter type can stop the fill partway; fillDibRows has already set the error.
        DeleteObject(bitmap);
        return nullptr;
    }
    return bitmap;
}

HBITMAP loadPngPicture(HINSTANCE module, int id, int boxWidth, int boxHeight)
{
    PngLoader png;
    if (!loadPngResource(&png, module, id))
        return nullptr;
    if (!inflatePngScanlines(&png)) {
        releasePngLoader(&png);
        MessageBoxA(nullptr, "Error: couldn't decode PNG resource", "Information", MB_ICONERROR);
        return nullptr;
    }
    HBITMAP bitmap = createPngBitmap(&png);
    // The DIB section holds its own pixels, so the scanlines can go on success and failure alike.
    releasePngLoader(&png);
    if (!bitmap) {
        MessageBoxA(nullptr, "Error: couldn't create bitmap", "Information", MB_ICONERROR);
        return nullptr;
    }
    return fitPicture(bitmap, boxWidth, boxHeight);
}
