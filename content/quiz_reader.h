// Reads the three stored blocks of a quiz into the record, in the loader's order: the built-in
// block (link and footer), the quiz package, then the reward codes. Each block is stored either
// compressed, or compressed and then enciphered; a block is taken as stored when it expands and its
// content is well formed (content/package_parser.h), otherwise a deciphered copy is tried. The
// stored bytes are never changed.
//
// Key positions: the built-in block is deciphered from 0; the package from where the built-in
// block's deciphering ended (0 when the built-in block was read as stored); the reward codes
// from 0.
#pragma once

#include "content/package_parser.h"
#include "content/quiz_state.h"

// How a read ended, and what the user is told.
enum LoadOutcome {
    kLoadOk = 0,
    kLoadBuiltInBlockFailed = 1,  // "Erreur dans le décryptage"; questionCount 0
    kLoadNoPackage = 2,           // kNoPackageMessage; the fallback quiz
    kLoadPackageFailed = 3,       // "Erreur dans le décryptage des reponses"; questionCount 0
    kLoadRewardCodesFailed = 4,   // "Erreur dans le décryptage des codes"; reward codes empty
};

// Shown when the executable carries no quiz package. The package key is never shown: it is what
// keeps the answers from being read straight out of the executable.
inline constexpr char kNoPackageMessage[] = "Ce zibel ne contient aucun quiz.";

// The message of an outcome; null for kLoadOk.
const char* loadOutcomeMessage(LoadOutcome outcome);

// A block as stored. A missing block has no bytes; a block of size 0 counts as missing.
struct StoredBytes {
    const unsigned char* bytes;
    int size;
};

// Receives the message of a failed read, with the context the caller gave readQuiz.
using LoadNotice = void (*)(void* context, const char* message);

// How one block was read: whether it expanded to well-formed content, whether that needed
// deciphering, and how many bytes it expanded to. A block that was not read has the reason its
// content was refused, from the first form of it that expanded (kPackageOk when none did).
struct BlockReading {
    bool read;
    bool deciphered;
    int decodedLength;
    PackageResult refusal;
};

// What a read finds beyond the record, for the authoring tool, which shows and extracts quizzes
// through this same reader.
struct QuizReading {
    BlockReading builtIn;
    BlockReading package;
    BlockReading codes;
    char secondHints[kMaxQuestions][kTextSize];  // see parsePackage
};

// Fills a record fresh from construction. On a failure `tell` (when not null) receives the
// outcome's message before the record gets the values that go with it, and the read stops there.
// `reading`, when given, is filled in as far as the read went.
LoadOutcome readQuiz(QuizState* state, StoredBytes builtIn, StoredBytes package, StoredBytes codes,
                     LoadNotice tell, void* context, QuizReading* reading = nullptr);
