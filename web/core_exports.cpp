// The entry points of the web page's WebAssembly module: the player's portable core (package
// reading, cipher, LZW, judge, hint effects, hiding solved cells, progress lines, picture bytes)
// behind a flat C interface that web/page.js calls. Texts cross the boundary as zero-terminated
// code page 1252 bytes in the module's memory; the page converts them to and from its own strings.
//
// The accepted answers stay inside the module: the page asks for verdicts, never for answers.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "board/board_ids.h"
#include "board/grid_geometry.h"
#include "board/hide_solved.h"
#include "board/progress_file.h"
#include "board/score_counter.h"
#include "content/cp1252_high.h"
#include "content/quiz_reader.h"
#include "content/quiz_state.h"
#include "judge/hint_effects.h"
#include "judge/status_colour.h"
#include "judge/typed_quotes.h"
#include "judge/verdict.h"
#include "media/picture_bytes.h"

#define ZIBEL_EXPORT extern "C" __attribute__((used, visibility("default")))

namespace {

std::string loadMessage;
char textOut[kTextSize];
std::string progressOut;

void keepMessage(void*, const char* message)
{
    loadMessage = message != nullptr ? message : "";
}

const QuestionNode* question(int j)
{
    if (quizState == nullptr || j < 1 || j > quizState->questionCount)
        return nullptr;
    return questionAt(quizState, j - 1);
}

const char* acceptedAnswer(int j, int slot)
{
    const QuestionNode* node = question(j);
    if (node == nullptr)
        return nullptr;
    return slot == 2 ? node->answer2 : node->answer1;
}

// The bits of zibel_hint_effects.
enum HintBit {
    kHintHide = 1,      // hide the hint label
    kHintClearAll = 2,  // clear allHintsShown
    kHintShow = 4,      // show the hint label
    kHintReveal = 8,    // reveal the answer picture
    kHintText = 16,     // show the hint text
    kHintSolved = 32,   // mark the question solved
    kHintAllWhenRight = 64,
};

}  // namespace

ZIBEL_EXPORT void* zibel_alloc(int size)
{
    return std::malloc(size > 0 ? static_cast<std::size_t>(size) : 1);
}

ZIBEL_EXPORT void zibel_free(void* block)
{
    std::free(block);
}

// Reads the three stored blocks into a fresh record. Returns the load outcome (0 when all went
// well); zibel_load_message then gives the message the player would show.
ZIBEL_EXPORT int zibel_load(const unsigned char* builtIn, int builtInSize,
                            const unsigned char* package, int packageSize,
                            const unsigned char* codes, int codesSize)
{
    delete quizState;
    quizState = new QuizState();
    loadMessage.clear();
    return readQuiz(quizState, {builtIn, builtInSize}, {package, packageSize}, {codes, codesSize},
                    keepMessage, nullptr);
}

ZIBEL_EXPORT const char* zibel_load_message()
{
    return loadMessage.c_str();
}

enum NumberField {
    kNumKind,
    kNumCount,
    kNumSlots,
    kNumHintMode,
    kNumAccent,      // 0xRRGGBB
    kNumHintLabels,  // 1 when the cells have hint labels
    kNumHintWords,   // 1 when those labels count words, shown from the start
};

ZIBEL_EXPORT int zibel_number(int field)
{
    if (quizState == nullptr)
        return 0;
    switch (field) {
    case kNumKind: return quizState->kind;
    case kNumCount: return quizState->questionCount;
    case kNumSlots: return quizState->slotsPerQuestion;
    case kNumHintMode: return quizState->hintMode;
    case kNumAccent:
        return quizState->accentRed << 16 | quizState->accentGreen << 8 | quizState->accentBlue;
    case kNumHintLabels: return hasHintLabels(quizState->hintMode);
    case kNumHintWords: return hintLabelsCountWords(quizState->hintMode);
    }
    return 0;
}

enum TextField {
    kTextTitle,
    kTextAuthor,
    kTextExplanation,
    kTextSlotLabel1,
    kTextSlotLabel2,
    kTextLink,
    kTextFooter,
    kTextQuestion,   // index: question number
    kTextHint,       // index: question number
    kTextReward,     // index: score 1..questionCount
    kTextWordCount,  // index: question number; "en N mot(s)"
};

ZIBEL_EXPORT const char* zibel_text(int field, int index)
{
    textOut[0] = '\0';
    if (quizState == nullptr)
        return textOut;
    const QuestionNode* node = question(index);
    switch (field) {
    case kTextTitle: return quizState->title;
    case kTextAuthor: return quizState->author;
    case kTextExplanation: return quizState->explanation;
    case kTextSlotLabel1: return quizState->slotLabel1;
    case kTextSlotLabel2: return quizState->slotLabel2;
    case kTextLink: return quizState->linkText;
    case kTextFooter: return quizState->footerText;
    case kTextQuestion: return node != nullptr ? node->questionText : textOut;
    case kTextHint: return node != nullptr ? node->hint : textOut;
    case kTextReward:
        if (index >= 1 && index <= quizState->questionCount && index <= kMaxQuestions)
            return quizState->rewardCodes[index - 1];
        return textOut;
    case kTextWordCount:
        if (node != nullptr)
            wordCountHint(node->answer1, textOut, sizeof textOut);
        return textOut;
    }
    return textOut;
}

// True when slot 2 of question j is unused (its accepted answer is "-"): the board hides it.
ZIBEL_EXPORT int zibel_slot_unused(int j)
{
    const char* answer = acceptedAnswer(j, 2);
    return answer != nullptr && std::strcmp(answer, "-") == 0;
}

// The verdict (the Verdict enumeration's value) of a typed text for slot 1 or 2 of question j,
// its typographic apostrophes and quotes made plain first.
ZIBEL_EXPORT int zibel_judge(int j, int slot, const char* typed)
{
    const char* accepted = acceptedAnswer(j, slot);
    return static_cast<int>(
        judgeVerdict(accepted != nullptr ? accepted : "", withPlainQuotes(typed).c_str()));
}

// Whether the typed text, its quotes made plain, holds slot 1 or 2 of question j.
ZIBEL_EXPORT int zibel_matches(int j, int slot, const char* typed)
{
    const char* accepted = acceptedAnswer(j, slot);
    return accepted != nullptr && answerMatches(accepted, withPlainQuotes(typed).c_str());
}

// The verdict of any typed text against any accepted text.
ZIBEL_EXPORT int zibel_judge_pair(const char* accepted, const char* typed)
{
    return static_cast<int>(judgeVerdict(accepted, typed));
}

ZIBEL_EXPORT const char* zibel_verdict_text(int verdict)
{
    return verdictText(static_cast<Verdict>(verdict));
}

// The status label's fill for a verdict as 0xRRGGBB, or -1 for none (the default colours).
ZIBEL_EXPORT int zibel_verdict_fill(int verdict)
{
    const StatusFill fill = statusFillFor(verdictText(static_cast<Verdict>(verdict)));
    if (fill == kStatusFillNone)
        return -1;
    const unsigned long bgr = statusFillColour(fill);
    return static_cast<int>((bgr & 0xFF) << 16 | (bgr & 0xFF00) | (bgr >> 16 & 0xFF));
}

// The effects of a changed verdict as bits (HintBit); kHintAllWhenRight when the mode shows every
// hint once every label reads "BRAVO".
ZIBEL_EXPORT int zibel_hint_effects(int right, int complete)
{
    const int mode = quizState != nullptr ? quizState->hintMode : 0;
    const HintEffects e = hintEffectsOfChange(mode, right != 0, complete != 0);
    return (e.hideHint ? kHintHide : 0) | (e.clearAllShown ? kHintClearAll : 0) |
           (e.showHint ? kHintShow : 0) | (e.revealPicture ? kHintReveal : 0) |
           (e.showHintText ? kHintText : 0) | (e.markSolved ? kHintSolved : 0) |
           (showsEveryHintWhenAllRight(mode) ? kHintAllWhenRight : 0);
}

// The cell states after one relayout of the hidden cells (states, solved and next indexed
// 1..count). Rows are as high as given in rowHeights.
ZIBEL_EXPORT void zibel_next_cell_states(int count, const int* rowHeights, const int* states,
                                         const int* solved, int checked, int* next)
{
    const HideInput in{count, rowHeights, quizState != nullptr ? quizState->hintMode : 0};
    nextCellStates(in, states, solved, checked != 0, next);
}

// Reads line `line` (from 0) of a progress file, as the player reads it, into the text buffer.
ZIBEL_EXPORT const char* zibel_progress_line(const unsigned char* file, int size, int line)
{
    ProgressReader reader{file, static_cast<std::uint32_t>(size > 0 ? size : 0), 0};
    char text[kProgressLineMax + 1];
    for (int i = 0; i <= line; ++i)
        readProgressLine(&reader, text);
    copyText(textOut, text);
    return textOut;
}

namespace {
int progressProblemLine = 0;
}

// Whether a progress file can be loaded into a board of `fields` answer fields: kProgressFits, or
// why not; zibel_progress_problem_line() then gives the line it is on (from 1), or the count of
// lines.
ZIBEL_EXPORT int zibel_progress_check(const unsigned char* file, int size, int fields)
{
    const ProgressCheck check =
        checkProgressFile(file, static_cast<std::uint32_t>(size > 0 ? size : 0), fields);
    progressProblemLine = check.line;
    return check.problem;
}

ZIBEL_EXPORT int zibel_progress_problem_line()
{
    return progressProblemLine;
}

// Starts a progress file; zibel_progress_add appends one field's text and its CR LF.
ZIBEL_EXPORT void zibel_progress_begin()
{
    progressOut.clear();
}

ZIBEL_EXPORT void zibel_progress_add(const char* text)
{
    appendProgressLine(&progressOut, text);
}

ZIBEL_EXPORT const char* zibel_progress_bytes()
{
    return progressOut.data();
}

ZIBEL_EXPORT int zibel_progress_size()
{
    return static_cast<int>(progressOut.size());
}

// The board's numbering of its answer fields: the answer index n of slot 1 or 2 of question j,
// and back, for a quiz of 1 or 2 slots per question.
ZIBEL_EXPORT int zibel_answer_index(int j, int slot, int slots)
{
    return answerIndex(j, slot, slots);
}

ZIBEL_EXPORT int zibel_question_of_answer(int n, int slots)
{
    return questionOfAnswer(n, slots);
}

ZIBEL_EXPORT int zibel_slot_of_answer(int n, int slots)
{
    return slotOfAnswer(n, slots);
}

// The score counter's text for `solved` questions of `total`.
ZIBEL_EXPORT const char* zibel_score_text(int solved, int total)
{
    scoreCounterText(solved, total, textOut, sizeof textOut);
    return textOut;
}

// Restores a picture stored with exchanged nibbles, in place.
ZIBEL_EXPORT void zibel_restore_picture(unsigned char* bytes, int size)
{
    if (size > 0)
        exchangeNibbles(bytes, bytes, static_cast<std::size_t>(size));
}

// What the page must know of the player besides the quiz: the numbers of the entry points'
// arguments and results, the limits and sizes of the board, and code page 1252. zibel_facts gives
// them as one JSON object of groups, {"verdict":{"unanswered":0,...},...,"cp1252High":[...]}.
struct Fact {
    const char* group;
    const char* name;
    int value;
};

constexpr Fact kFacts[] = {
    {"verdict", "unanswered", kVerdictUnanswered},
    {"verdict", "right", kVerdictRight},
    {"kind", "text", kKindText},
    {"kind", "picture", kKindPicture},
    {"kind", "audio", kKindAudio},
    {"kind", "video", kKindVideo},
    {"hint", "hide", kHintHide},
    {"hint", "clearAll", kHintClearAll},
    {"hint", "show", kHintShow},
    {"hint", "reveal", kHintReveal},
    {"hint", "text", kHintText},
    {"hint", "solved", kHintSolved},
    {"hint", "allWhenRight", kHintAllWhenRight},
    {"number", "kind", kNumKind},
    {"number", "count", kNumCount},
    {"number", "slots", kNumSlots},
    {"number", "hintMode", kNumHintMode},
    {"number", "accent", kNumAccent},
    {"number", "hintLabels", kNumHintLabels},
    {"number", "hintWords", kNumHintWords},
    {"text", "title", kTextTitle},
    {"text", "author", kTextAuthor},
    {"text", "explanation", kTextExplanation},
    {"text", "slot1", kTextSlotLabel1},
    {"text", "slot2", kTextSlotLabel2},
    {"text", "link", kTextLink},
    {"text", "footer", kTextFooter},
    {"text", "question", kTextQuestion},
    {"text", "hint", kTextHint},
    {"text", "reward", kTextReward},
    {"text", "wordCount", kTextWordCount},
    {"progress", "fits", kProgressFits},
    {"progress", "zeroByte", kProgressZeroByte},
    {"progress", "longLine", kProgressLongLine},
    {"progress", "loneBreak", kProgressLoneBreak},
    {"progress", "unended", kProgressUnended},
    {"progress", "otherQuiz", kProgressOtherQuiz},
    {"load", "ok", kLoadOk},
    {"board", "fieldLimit", kAnswerFieldLimit},
    {"board", "pictureBox", kPictureBoxSide},
    {"board", "closesRow", kCellClosesRow},
};

ZIBEL_EXPORT const char* zibel_facts()
{
    static std::string json;
    if (!json.empty())
        return json.c_str();
    const char* group = nullptr;
    for (const Fact& f : kFacts) {
        if (group == nullptr || std::strcmp(group, f.group) != 0) {
            json += group == nullptr ? "{\"" : "},\"";
            json += f.group;
            json += "\":{";
            group = f.group;
        } else {
            json += ",";
        }
        json += "\"" + std::string(f.name) + "\":" + std::to_string(f.value);
    }
    json += "},\"cp1252High\":[";
    for (int i = 0; i < 32; ++i)
        json += (i > 0 ? "," : "") + std::to_string(kCp1252High[i]);
    json += "]}";
    return json.c_str();
}
