// The decoded bytes of a quiz's two blocks, and reading them back.
//
// Package layout (every text ends with the separator '|'):
//   byte 0 unused (0), byte 1 kind + 1, byte 2 question count, byte 3 answers per question,
//   title, author, explanation, slot label 1, slot label 2,
//   per question: answer, second answer (two-slot quizzes only), question text,
//   hint-mode byte, then per question 0, 1 or 2 hint texts by the mode,
//   red, green, blue.
// Reward block: one line per code, each ended by CR LF.
#pragma once

#include <string>
#include <vector>

#include "authoring/quiz_source.h"

// The decoded package of a checked source. In a two-slot quiz an empty second answer is written
// as "-", the player's mark of an unused second slot.
std::vector<unsigned char> writePackageBytes(const QuizSource& quiz);

// The decoded reward block. A quiz without codes gets one empty line, so that the block still
// expands (the player reports an empty block as damaged).
std::vector<unsigned char> writeRewardBytes(const QuizSource& quiz);

// Reads a decoded package into quiz (texts, kind, counts, hint texts with the second of a pair,
// colour). Returns false and says why when the bytes end early or a field is out of range.
bool readPackageBytes(const std::vector<unsigned char>& bytes, QuizSource& quiz, std::string& why);

// Reads the reward lines into quiz.rewards: every line in the block, so that nothing the author
// gave is lost, except the single empty line of a quiz without codes.
void readRewardBytes(const std::vector<unsigned char>& bytes, QuizSource& quiz);
