// Reading decoded quiz blocks into the record: the built-in block (link and footer texts), the quiz
// package and the reward codes. The functions take the bytes that decodeLzw produced and never read
// past them or write past a record field.
//
// Layout of the decoded blocks. Every text ends with kFieldSeparator, has no other terminator and
// fits its record field (content/package_format.h holds the separator and the sizes).
//
//   built-in block   bytes 0-1 unused; from byte 2: linkText|footerText|
//   quiz package     byte 0 unused; byte 1 kind + 1; byte 2 questionCount; byte 3 slotsPerQuestion;
//                    from byte 4: title|author|explanation|slotLabel1|slotLabel2|
//                    per question: answer1| [answer2| with two slots] questionText|
//                    hint-mode byte; hintTextsPerQuestion(mode) texts per question (of a pair the
//                    second is read past); red, green, blue bytes.
//                    Anything after the colour is ignored.
//   reward codes     CR LF ended lines; line k is the code for a score of k.
//
// A block that does not follow this layout is refused as a whole: the record is left exactly as it
// was, so a half-read quiz never reaches the windows.
#pragma once

#include "content/quiz_state.h"

enum PackageResult {
    kPackageOk = 0,
    kPackageTruncated = 1,         // the data ends inside a fixed byte or before a text's separator
    kPackageTextTooLong = 2,       // a text longer than its record field
    kPackageTooManyQuestions = 3,  // more than kMaxQuestions
    kPackageBadSlotCount = 4,      // a slot count other than 1 or 2
};

// A short English description of a result, for the authoring tool's messages.
const char* packageResultText(PackageResult result);

// Copies the text at *position up to the next separator into target (targetSize bytes with its
// terminating zero) and moves *position past the separator. On failure (no separator before the end
// of the data, or a text that does not fit) neither target nor *position changes.
PackageResult readField(const unsigned char* data, int length, int* position, char* target,
                        int targetSize);

// Where a refused block went wrong: the result and the offset in the decoded data of the byte or
// text that could not be read.
struct PackageFault {
    PackageResult result;
    int offset;
};

// Built-in block: linkText and footerText.
PackageResult parseBuiltInBlock(const unsigned char* data, int length, QuizState* state,
                                PackageFault* fault = nullptr);

// Quiz package: the whole quiz, questions appended to the list. Only the colour is stored; the
// player's loader makes the brush painted in it. A null state only checks the data. secondHints, when given (kMaxQuestions
// entries), receives the second text of each question's hint pair, which the record does not keep;
// the other entries are emptied. The authoring tool keeps them, so that a quiz read back builds the
// same package again.
PackageResult parsePackage(const unsigned char* data, int length, QuizState* state,
                           PackageFault* fault = nullptr, char (*secondHints)[kTextSize] = nullptr);

// Reward codes: entries 0 .. questionCount - 1 (the line up to the next CR, or up to the end of the
// data); lines missing at the end give empty codes. A line longer than kMaxTextLength refuses the
// block. questionCount is cut to 0..kMaxQuestions. A null state only checks the data.
PackageResult parseRewardCodes(const unsigned char* data, int length, int questionCount,
                               QuizState* state, PackageFault* fault = nullptr);

// The small quiz shown when the executable carries no package: 7 questions over 2 nodes.
void fillFallbackQuiz(QuizState* state);
