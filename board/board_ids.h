// Control identifiers of the board. j is the question number from 1; n is the answer index
// (n = j with one slot; 2j - 1 and 2j with two).
#pragma once

constexpr int kNumberLabelId = 2000;      // text rows: every row; grids: 2000 + j
constexpr int kQuestionTextId = 3000;     // text rows, every row
constexpr int kAnswerFieldBase = 4000;    // + n
constexpr int kStatusLabelBase = 5000;    // + n
constexpr int kPlayButtonBase = 6000;     // + j
constexpr int kStopButtonBase = 7000;     // + j
constexpr int kHintLabelBase = 8000;      // + j
constexpr int kPictureStaticBase = 9900;  // + j
constexpr int kSlotLabelId = 156;         // both slot labels

constexpr int kAnswerFieldLimit = 80;  // characters an answer field accepts
