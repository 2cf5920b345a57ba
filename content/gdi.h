// The GDI objects that the quiz record owns, behind a portable interface: real fonts and brushes
// in the player (gdi_win.cpp, in zibel_win), null handles in every other program (gdi_none.cpp),
// so that the authoring tool and the native tests create none.
#pragma once

#include "content/gdi_colours.h"
#include "content/quiz_state.h"

FontHandle createCounterFont();  // height 25, weight 400, "Arial"
FontHandle createTitleFont();    // height -15, weight 700, italic, system face
BrushHandle createSolidBrush(int red, int green, int blue);
inline BrushHandle createSolidBrush(Rgb colour)
{
    return createSolidBrush(colour.red, colour.green, colour.blue);
}
void deleteFont(FontHandle font);
void deleteBrush(BrushHandle brush);
