/*
 * Creates and deletes the real GDI objects behind the portable handles.
 */
#include <windows.h>

#include "content/gdi.h"

FontHandle createCounterFont()
{
    LOGFONTA font = {};
    font.lfHeight = 25;
    font.lfWeight = 400;
    lstrcpyA(font.lfFaceName, "Arial");
    return CreateFontIndirectA(&font);
}

FontHandle createTitleFont()
{
    LOGFONTA font = {};
    // A negative height sets the character height; a positive one, as in the counter font, sets
    // the cell height.
    font.lfHeight = -15;
    font.lfWeight = 700;
    font.lfItalic = TRUE;
    return CreateFontIndirectA(&font);
}

BrushHandle createSolidBrush(int red, int green, int blue)
{
    return CreateSolidBrush(RGB(red, green, blue));
}

void deleteFont(FontHandle font)
{
    if (font != nullptr)
        DeleteObject(font);
}

void deleteBrush(BrushHandle brush)
{
    // Null is accepted, so a brush can be replaced before one exists.
    if (brush != nullptr)
        DeleteObject(brush);
}
