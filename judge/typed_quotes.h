// Typographic apostrophes and quotes, which phone keyboards type in place of ' and ": in code page
// 1252 the single ones (0x82 low, 0x91 left, 0x92 right) and the double ones (0x84 low, 0x93 left,
// 0x94 right). The web page turns them into ' and " in the typed text before judging, its one
// change to what is typed; the player judges the text as typed. An accepted answer holding one
// can therefore never be typed right in the page, which `zibel check` says.
#pragma once

#include <string>

// The plain ' or " for a typographic apostrophe or quote; any other byte as it is.
inline char plainQuote(char c)
{
    switch (static_cast<unsigned char>(c)) {
    case 0x82:
    case 0x91:
    case 0x92: return '\'';
    case 0x84:
    case 0x93:
    case 0x94: return '"';
    default: return c;
    }
}

// The text with each typographic apostrophe and quote made plain.
inline std::string withPlainQuotes(const char* text)
{
    std::string out = text;
    for (char& c : out)
        c = plainQuote(c);
    return out;
}
