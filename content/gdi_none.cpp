// Programs without the player's windows (the authoring tool, the native tests) create no GDI
// objects: the record's handles stay null.
#include "content/gdi.h"

FontHandle createCounterFont()
{
    return nullptr;
}
FontHandle createTitleFont()
{
    return nullptr;
}
BrushHandle createSolidBrush(int, int, int)
{
    return nullptr;
}
void deleteFont(FontHandle) {}
void deleteBrush(BrushHandle) {}
