// Builds decoded quiz blocks byte by byte for the package tests and fuzz seeds.
#pragma once

#include <string>
#include <vector>

struct PackageBytes {
    std::vector<unsigned char> bytes;

    PackageBytes& byte(int value)
    {
        bytes.push_back(static_cast<unsigned char>(value));
        return *this;
    }
    // A text followed by its separator.
    PackageBytes& text(const std::string& value)
    {
        raw(value);
        return byte('|');
    }
    PackageBytes& raw(const std::string& value)
    {
        bytes.insert(bytes.end(), value.begin(), value.end());
        return *this;
    }
};

// The quiz package of a small quiz: `count` questions "a<k>", ["b<k>",] "q<k>", then the hint-mode
// byte, `hintTexts` texts per question ("h<k>", then "x<k>"), and the colour (10, 20, 30).
inline PackageBytes samplePackage(int count, int slots, int hintMode, int hintTexts,
                                  int kindByte = 1)
{
    PackageBytes p;
    p.byte(0).byte(kindByte).byte(count).byte(slots);
    p.text("Titre").text("Auteur").text("Explication").text("Gauche").text("Droite");
    for (int k = 1; k <= count; ++k) {
        p.text("a" + std::to_string(k));
        if (slots == 2)
            p.text("b" + std::to_string(k));
        p.text("q" + std::to_string(k));
    }
    p.byte(hintMode);
    for (int k = 1; k <= count; ++k) {
        if (hintTexts >= 1)
            p.text("h" + std::to_string(k));
        if (hintTexts >= 2)
            p.text("x" + std::to_string(k));
    }
    p.byte(10).byte(20).byte(30);
    return p;
}
