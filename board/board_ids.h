// Control identifiers of the board, and the arithmetic between questions, slots and answer fields.
// j is the question number from 1; n is the answer index (n = j with one slot; 2j - 1 and 2j with
// two); slot is 1 or 2.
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
constexpr int kStatusReadSize = 255;   // a status label is read back with room for 254 bytes

// Answer index of slot 1 or 2 of question j, for a quiz of 1 or 2 slots per question.
constexpr int answerIndex(int j, int slot, int slots)
{
    return slots == 2 ? 2 * j - 2 + slot : j;
}

// Question number of answer index n.
constexpr int questionOfAnswer(int n, int slots)
{
    return slots == 2 ? (n + 1) / 2 : n;
}

// Slot (1 or 2) of answer index n.
constexpr int slotOfAnswer(int n, int slots)
{
    return slots == 2 ? 2 - n % 2 : 1;
}

constexpr int answerFieldId(int n)
{
    return kAnswerFieldBase + n;
}
constexpr int statusLabelId(int n)
{
    return kStatusLabelBase + n;
}
// Answer index of an answer field's identifier.
constexpr int answerOfField(int fieldId)
{
    return fieldId - kAnswerFieldBase;
}
// Answer index of a status label's identifier.
constexpr int answerOfStatus(int statusId)
{
    return statusId - kStatusLabelBase;
}
