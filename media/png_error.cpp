/*
 * Maps loader error codes to fixed English text. A value outside the listed codes, such as 0x2002,
 * leaves the switch and gets the last string. The results are string literals, so callers must not
 * free them.
 */
#include "media/png_error.h"

const char* pngErrorText(unsigned error)
{
    switch (error) {
    case PngErrorNone: return "no error";
    case PngErrorNoMemory: return "the scanline buffer cannot be allocated";
    case PngErrorNotEmpty: return "the loader already holds a picture";
    case PngErrorBadData: return "not a readable PNG, or damaged image data";
    case PngErrorUnsupported: return "unsupported chunk, colour type, bit depth or method";
    case PngErrorOutOfOrder: return "operation out of order";
    case PngErrorNoBitmap: return "the bitmap cannot be created";
    case PngErrorNoResource: return "no raw-data resource with that number";
    case PngErrorNoResourceData: return "the resource cannot be loaded or is empty";
    }
    return "unknown error";
}
