// The facts of the stored quiz format that the player, the authoring tool and the build's settings
// generator share: where a quiz lives in the executable, how its decoded blocks are laid out, and
// how large its texts may be. Everything here is a constant or a constexpr rule with no other
// dependency, so that the generator (built for the build machine) can include it as well.
#pragma once

// Resources of a quiz.
inline constexpr char kPackageResourceType[] = "PATCH";
constexpr int kPackageResourceId = 104;      // the quiz package
constexpr int kRewardCodesResourceId = 105;  // the reward codes
inline constexpr char kMediaResourceType[] = "IMG";
// "IMG" kQuestionMediaBase + j: the picture of question j (nibbles exchanged), or its clip in an
// audio or video quiz (unchanged). "IMG" kAnswerPictureBase + j: its answer picture. PNG pictures
// are stored unchanged as raw data under the same numbers.
constexpr int kQuestionMediaBase = 400;
constexpr int kAnswerPictureBase = 10400;

// Texts of the decoded blocks end with this byte; a text cannot hold it.
constexpr unsigned char kFieldSeparator = '|';

// Record fields, with their terminating zero, and the longest text each holds.
constexpr int kTextSize = 260;  // MAX_PATH: every quiz text and reward code
constexpr int kMaxTextLength = kTextSize - 1;
constexpr int kLinkTextSize = 25;
constexpr int kMaxLinkTextLength = kLinkTextSize - 1;
constexpr int kFooterTextSize = 43;
constexpr int kMaxFooterTextLength = kFooterTextSize - 1;

constexpr int kMaxQuestions = 96;

// The built-in block in the program's data: at least this many bytes, padded after the end code.
constexpr int kBuiltInBlockMinSize = 70;
// The package key: this many bytes of code page 1252.
constexpr int kPackageKeyLength = 21;

// QuizKind. The quiz package stores kind + 1 in byte 1; the player stores any byte as it comes and
// builds no questions for a kind outside these four.
constexpr int kKindText = 0;
constexpr int kKindPicture = 1;
constexpr int kKindAudio = 2;
constexpr int kKindVideo = 3;
constexpr int kLastKind = kKindVideo;
// Hint modes 0 to kLastHintMode have a meaning; the player stores a larger byte as it comes and
// reads no hint texts for it.
constexpr int kLastHintMode = 7;

// How many hint texts a hint mode carries per question: one for modes 1, 2, 4 and 7; a pair for
// modes 3 and 6, of which the player keeps the first; none for the others.
constexpr int hintTextsPerQuestion(int mode)
{
    return mode == 1 || mode == 2 || mode == 4 || mode == 7 ? 1 : mode == 3 || mode == 6 ? 2 : 0;
}
