/*
 * Scales a picture by a halftone stretch between two memory device contexts, so the caller is left
 * owning only the bitmap returned.
 */
#include "media/picture_fit_win.h"

#include "media/picture_fit.h"

HBITMAP fitPicture(HBITMAP bitmap, int boxWidth, int boxHeight)
{
    if (!bitmap)
        return nullptr;
    BITMAP info;
    if (!GetObjectA(bitmap, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight == 0) {
        // The input is consumed on this path too, so the caller must not use or delete it after a
        // null result.
        DeleteObject(bitmap);
        return nullptr;
    }
    int width = info.bmWidth;
    int height = info.bmHeight < 0 ? -info.bmHeight : info.bmHeight;
    // A 400 x 200 picture in a 200 x 200 box has scales 0.5 and 1; the smaller gives 200 x 100.
    const FittedSize fittedSize = fitIntoBox(width, height, boxWidth, boxHeight);
    int fittedWidth = fittedSize.width, fittedHeight = fittedSize.height;

    HDC screen = GetDC(nullptr);
    HDC source = CreateCompatibleDC(screen);
    HDC target = CreateCompatibleDC(screen);
    HGDIOBJ oldSource = SelectObject(source, bitmap);
    // Made from the screen's context because a new memory context holds a monochrome bitmap, and a
    // bitmap compatible with that would lose the colours.
    HBITMAP fitted = CreateCompatibleBitmap(screen, fittedWidth, fittedHeight);
    HGDIOBJ oldTarget = SelectObject(target, fitted);
    SetStretchBltMode(target, HALFTONE);
    SetBrushOrgEx(target, 0, 0, nullptr);  // HALFTONE needs the brush origin reset after it
    StretchBlt(target, 0, 0, fittedWidth, fittedHeight, source, 0, 0, width, height, SRCCOPY);
    // GDI does not delete a bitmap still selected into a context, so both are deselected before
    // the clean-up.
    SelectObject(source, oldSource);
    SelectObject(target, oldTarget);
    DeleteDC(source);
    DeleteDC(target);
    DeleteObject(bitmap);
    ReleaseDC(nullptr, screen);
    return fitted;
}
