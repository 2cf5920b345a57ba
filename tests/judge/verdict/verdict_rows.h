// Verdict rows shared by the tests of the rule, of the board's judge and of `zibel judge`.
// Texts are code page 1252 bytes.
#pragma once

struct VerdictRow {
    const char* accepted;
    const char* typed;
    const char* want;
};

inline const VerdictRow kVerdictRows[] = {
    // Short answers (3 bytes or fewer): trimmed and folded, then only right or wrong.
    {"Oui", " oui ", "BRAVO"},
    {"Oui", "ou\xEF", "FAUX"},  // the i diaeresis is a different byte
    {"Oui", "Ou", "FAUX"},      // no hint for a short answer
    {"Oui", "   ", "?"},
    {"", "", "?"},  // an empty accepted answer can never be solved
    {"", "x", "FAUX"},
    // Folding keeps accents apart, and only covers 224-255 besides a-z.
    {"Ch\xE2teau", "CHATEAU", "Quasiment"},  // A circumflex and A differ after folding
    {"Ch\xE2teau", "CH\xC2TEAU", "BRAVO"},
    {"C\x9Cur", "C\x8Cur", "Quasiment"},  // oe is not folded to OE
    {"12\xF7"
     "34",
     "12\xF7"
     "34",
     "BRAVO"},  // the division sign folds on both sides alike
    // The accepted answer is not trimmed.
    {"Oui ", "Oui", "Quasiment"},
    {" Paris", " Paris", "Quasiment"},
    // Anagram comes before the distance words.
    {"CHAT", "CAHT", "Anagramme"},
    {"CHAT", "TACH", "Anagramme"},
    {"CHAT", "CHAS", "Quasiment"},
    {"CHAT", "CHA", "Quasiment"},
    // A part of a long answer: more than 80 % "Trop court", more than 75 % "Pas loin".
    {"LEONARD DE VINCI", "LEONARD DE VI", "Trop court"},  // 13 of 16 bytes, 81.25 %
    {"LEONARD DE VINCI", "LEONARD DE V", "FAUX"},         // 12 of 16, exactly 75 %
    {"LEONARD DE VINCI", "LEONARD DE VIN", "Presque"},
    {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOP", "Pas loin"},  // 16 of 20, exactly 80 %
    {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQ", "Trop court"},
    {"MARSEILLE", "MARSEI", "FAUX"},  // 9 bytes: too short for the part rule
    {"MARSEILLE", "MARSEILL", "Quasiment"},
    // The answer inside a longer text: up to 10 more bytes "Trop long", up to 20 "Pas loin".
    {"CHARLEMAGNE", "CHARLEMAGNE LE GRAND", "Trop long"},             // 9 more
    {"CHARLEMAGNE", "CHARLEMAGNE EMPEREUR FRANC", "Pas loin"},        // 15 more
    {"CHARLEMAGNE", "CHARLEMAGNE EMPEREUR D'OCCIDENT, 800", "FAUX"},  // 25 more
    {"CHARLEMAGNE", "LE ROI CHARLEMAGNE", "Trop long"},
    // Neither inside the other: "y a de l'idée" when the distance is under a fifth of the length.
    {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMXYZ",
     "y a de l'id\xE9"
     "e"},                                             // distance 3, 15 < 16
    {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLWXYZ", "FAUX"},  // distance 4, 20 > 16
    {"AAAB", "XAAAB", "Quasiment"},
    {"AAAAB", "AAAAAAB", "Presque"},
    {"AAB", "AAAB", "FAUX"},
};
