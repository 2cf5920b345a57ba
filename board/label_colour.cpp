/*
 * Picks black or white label text from the accent's red and green.
 */
#include "board/label_colour.h"

#include "content/gdi_colours.h"

unsigned long labelTextColour(const QuizState* state)
{
    const bool light = state->accentRed > 69 || state->accentGreen > 69;
    return rgbValue(light ? Rgb{0, 0, 0} : Rgb{255, 255, 255});
}
