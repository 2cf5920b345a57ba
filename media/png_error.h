#pragma once

// Error codes of the PNG loader. The values are fixed: they are what the loader reports to its
// callers and what tests and messages rely on.
enum PngError : unsigned {
    PngErrorNone = 0,
    PngErrorNoMemory =
        0x1001,  // the scanline buffer cannot be allocated (or is refused as too big)
    PngErrorNotEmpty = 0x1002,       // loadPngResource on a loader that already holds a picture
    PngErrorBadData = 0x2000,        // not a PNG we can read, or damaged / missing image data
    PngErrorUnsupported = 0x2001,    // unknown critical chunk, bad colour type / depth, bad methods
    PngErrorOutOfOrder = 0x2003,     // a step of the loader out of order (png_decoder.h)
    PngErrorNoBitmap = 0x2006,       // the DIB section cannot be created
    PngErrorNoResource = 0x3001,     // no raw-data resource with that number
    PngErrorNoResourceData = 0x3002  // the resource cannot be loaded, or it is empty
};

// A short English description of a code, for tools and test failure messages.
const char* pngErrorText(unsigned error);
