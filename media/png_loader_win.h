#pragma once
#include <windows.h>

#include "media/png_decoder.h"

// The Win32 half of the PNG loader (the portable half is png_decoder.h).

// Finds raw-data resource id of the module and validates it: requires Empty. Sets
// PngErrorNoResource when there is none, PngErrorNoResourceData when it cannot be loaded or is
// empty. The loader reads the resource memory in place.
bool loadPngResource(PngLoader* png, HMODULE module, int id);
// A DIB section in the loader's automatic format, made from the screen's device context and
// filled with the picture: requires Decoded; the loader stays Decoded. The caller owns it.
HBITMAP createPngBitmap(PngLoader* png);
// The PNG path of the picture loader: raw-data resource id decoded and fitted into the box, or
// null. A missing or unreadable resource is silent; a failing decode or bitmap is reported in a
// message box.
HBITMAP loadPngPicture(HINSTANCE module, int id, int boxWidth, int boxHeight);
