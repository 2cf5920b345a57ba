// The fixed colours of the board's fills: the record's verdict and question brushes, the board's
// own "BRAVO" brush, and the text backgrounds the board pairs with them.
#pragma once

// A colour as red, green and blue, each 0 to 255.
struct Rgb {
    int red;
    int green;
    int blue;
};

// red | green << 8 | blue << 16: the value a Win32 brush or text colour takes.
constexpr unsigned long rgbValue(Rgb colour)
{
    return static_cast<unsigned long>(colour.red) | static_cast<unsigned long>(colour.green) << 8 |
           static_cast<unsigned long>(colour.blue) << 16;
}

constexpr Rgb kSolvedColour{0, 255, 0};        // "BRAVO"
constexpr Rgb kWrongColour{255, 0, 0};         // "FAUX"
constexpr Rgb kAnagramColour{255, 100, 0};     // "Anagramme"
constexpr Rgb kHintColour{255, 203, 38};       // every hint word
constexpr Rgb kQuestionColour{255, 255, 192};  // the question texts of text rows
