/*
 * Reads the decoded blocks through a Cursor, which carries the position and the first failure from
 * one read to the next. The walk functions hold the layouts, and the parse functions run them and
 * report the result. The package and the reward codes are walked twice, first with a null state to
 * check the data and then with a new Cursor to store it, because a fault near the end would
 * otherwise leave a half-filled record. The built-in block needs one walk, since its two texts
 * wait in local buffers until both are read.
 */
#include "content/package_parser.h"

#include <cstring>
#include <string>

namespace {

// Kept at namespace scope because packageResultText hands out its c_str(), which would dangle if
// the string were local to that function.
const std::string kTooManyQuestionsText =
    "more than " + std::to_string(kMaxQuestions) + " questions";

}  // namespace

const char* packageResultText(PackageResult result)
{
    switch (result) {
    case kPackageOk: return "ok";
    case kPackageTruncated: return "the data ends before the field is complete";
    case kPackageTextTooLong: return "a text is longer than its field";
    case kPackageTooManyQuestions: return kTooManyQuestionsText.c_str();
    case kPackageBadSlotCount: return "the number of answer slots is neither 1 nor 2";
    }
    // Reached only by a value outside the enum, as each enumerator returns from the switch.
    return "unknown result";
}

PackageResult readField(const unsigned char* data, int length, int* position, char* target,
                        int targetSize)
{
    int start = *position;
    // Must come before the subtraction below: with start past length the difference would be
    // negative and turn into a huge size_t for memchr.
    if (data == nullptr || start < 0 || start >= length)
        return kPackageTruncated;
    const void* found =
        std::memchr(data + start, kFieldSeparator, static_cast<std::size_t>(length - start));
    if (found == nullptr)
        return kPackageTruncated;
    int textLength = static_cast<int>(static_cast<const unsigned char*>(found) - (data + start));
    // Equality is refused too, because the terminating zero needs a byte: with a targetSize of
    // 260, a text of 259 bytes fits and one of 260 does not.
    if (textLength >= targetSize)
        return kPackageTextTooLong;
    // Nothing is written before this point, which is how a failure leaves both target and
    // *position unchanged.
    std::memcpy(target, data + start, static_cast<std::size_t>(textLength));
    target[textLength] = '\0';
    *position = start + textLength + 1;
    return kPackageOk;
}

namespace {

// Reads one decoded block front to back. pos is the offset of the next unread byte (0 <= pos <=
// length); once a read fails, result and faultOffset keep the first failure and every later read
// fails too, so a walk can run to its end and be judged once.
struct Cursor {
    const unsigned char* data;
    int length;
    int pos;
    PackageResult result;
    int faultOffset;

    // Null data or a negative length becomes an empty block, so later bounds tests need only
    // length. A start beyond the end fails at once: a built-in block of 1 byte, read from 2, is
    // truncated at offset 1.
    Cursor(const unsigned char* d, int n, int start)
        : data(d),
          length(d == nullptr || n < 0 ? 0 : n),
          pos(start),
          result(kPackageOk),
          faultOffset(0)
    {
        if (pos > length)
            fail(kPackageTruncated, length);
    }

    bool ok() const { return result == kPackageOk; }

    void fail(PackageResult r, int offset)
    {
        if (ok()) {
            result = r;
            faultOffset = offset;
        }
    }

    // A failed read gives 0, which is also a valid byte value, so callers must ask ok() before
    // they store or trust the result.
    int byte()
    {
        if (!ok())
            return 0;
        if (pos >= length) {
            fail(kPackageTruncated, pos);
            return 0;
        }
        return data[pos++];
    }

    // target may be null: the text is read past and dropped.
    void text(char* target, int targetSize)
    {
        char scratch[kTextSize];
        // The scratch buffer applies the kTextSize limit to dropped texts as well, so a checking
        // walk refuses the same overlong text that a storing walk would.
        if (target == nullptr) {
            target = scratch;
            targetSize = kTextSize;
        }
        if (!ok())
            return;
        // The fault is reported at the start of the text, not at the place where the data ran out
        // or the field was full.
        int at = pos;
        PackageResult r = readField(data, length, &pos, target, targetSize);
        if (r != kPackageOk)
            fail(r, at);
    }

    PackageResult finish(PackageFault* fault) const
    {
        // After a success the offset is where reading stopped, so a caller can tell how much of
        // the data was used.
        if (fault != nullptr) {
            fault->result = result;
            fault->offset = ok() ? pos : faultOffset;
        }
        return result;
    }
};

void walkBuiltInBlock(Cursor& in, QuizState* state)
{
    char link[kLinkTextSize];
    char footer[kFooterTextSize];
    in.text(link, kLinkTextSize);
    in.text(footer, kFooterTextSize);
    if (state != nullptr && in.ok()) {
        copyText(state->linkText, link);
        copyText(state->footerText, footer);
    }
}

// With a null state the walk only checks the layout. With a state it must only be run on data that
// passed the check, so that nothing is stored from a block that is later refused.
void walkPackage(Cursor& in, QuizState* state, char (*secondHints)[kTextSize])
{
    in.byte();  // byte 0 is not used
    // Stored one higher than the record's value: a byte of 1 gives kind 0, and a byte of 0 gives
    // -1.
    int kind = in.byte() - 1;
    int count = in.byte();
    // With the header bytes read, this is 2 and the slot byte is at 3. After a failed read the
    // value means nothing, but both tests below ask ok() first.
    int countOffset = in.pos - 1;
    int slots = in.byte();
    if (in.ok() && count > kMaxQuestions)
        in.fail(kPackageTooManyQuestions, countOffset);
    if (in.ok() && slots != 1 && slots != 2)
        in.fail(kPackageBadSlotCount, countOffset + 1);
    // Leaves before the loops, so count is at most kMaxQuestions when it bounds the writes to
    // secondHints.
    if (!in.ok())
        return;
    if (state != nullptr) {
        state->kind = kind;
        state->questionCount = count;
        state->slotsPerQuestion = slots;
    }

    char* const none = nullptr;
    in.text(state ? state->title : none, kTextSize);
    in.text(state ? state->author : none, kTextSize);
    in.text(state ? state->explanation : none, kTextSize);
    in.text(state ? state->slotLabel1 : none, kTextSize);
    in.text(state ? state->slotLabel2 : none, kTextSize);

    for (int k = 0; k < count && in.ok(); ++k) {
        char answer1[kTextSize];
        // Starts empty so that a question with one slot is appended with an empty second answer.
        char answer2[kTextSize] = "";
        char question[kTextSize];
        in.text(answer1, kTextSize);
        if (slots == 2)
            in.text(answer2, kTextSize);
        in.text(question, kTextSize);
        if (state != nullptr && in.ok())
            appendQuestion(state, answer1, answer2, question);
    }

    int mode = in.byte();
    if (state != nullptr && in.ok())
        state->hintMode = mode;
    // The number of texts to read depends on the mode byte, so a wrong mode would shift the colour
    // bytes that follow the hints.
    const int hintTexts = hintTextsPerQuestion(mode);
    for (int k = 0; k < count && hintTexts > 0 && in.ok(); ++k) {
        char hint[kTextSize];
        char second[kTextSize] = "";
        in.text(hint, kTextSize);
        if (hintTexts == 2)
            in.text(second, kTextSize);
        // Finds the node by its place in the list, so hint k reaches question k only if the list
        // was empty before this walk.
        QuestionNode* node = state ? questionAt(state, k) : nullptr;
        if (node != nullptr && in.ok())
            copyText(node->hint, hint);
        if (secondHints != nullptr && in.ok())
            copyText(secondHints[k], kTextSize, second);
    }

    int red = in.byte();
    int green = in.byte();
    int blue = in.byte();
    if (state != nullptr && in.ok()) {
        state->accentRed = red;
        state->accentGreen = green;
        state->accentBlue = blue;
    }
}

// Line j is the bytes up to the next CR or the end of the data; the CR and the byte after it (the
// LF) are skipped. Past the end of the data every line is empty.
void walkRewardCodes(Cursor& in, int count, QuizState* state)
{
    for (int j = 0; j < count && in.ok(); ++j) {
        int start = in.pos;
        int end = start;
        while (end < in.length && in.data[end] != '\r')
            ++end;
        int lineLength = end - start;
        if (lineLength >= kTextSize) {
            in.fail(kPackageTextTooLong, start);
            return;
        }
        if (state != nullptr) {
            std::memcpy(state->rewardCodes[j], in.data + start,
                        static_cast<std::size_t>(lineLength));
            state->rewardCodes[j][lineLength] = '\0';
        }
        // Capped at length, so the next line never starts past the end and lineLength cannot
        // become negative. The byte after the CR is skipped whatever it is.
        in.pos = end + 2 < in.length ? end + 2 : in.length;
    }
}

}  // namespace

PackageResult parseBuiltInBlock(const unsigned char* data, int length, QuizState* state,
                                PackageFault* fault)
{
    // Starting at 2 passes over the two unused bytes.
    Cursor in(data, length, 2);
    walkBuiltInBlock(in, state);
    return in.finish(fault);
}

PackageResult parsePackage(const unsigned char* data, int length, QuizState* state,
                           PackageFault* fault, char (*secondHints)[kTextSize])
{
    Cursor check(data, length, 0);
    walkPackage(check, nullptr, nullptr);
    if (check.ok() && (state != nullptr || secondHints != nullptr)) {
        // Cleared only once the check has passed, so a refused package leaves the caller's array
        // alone. The size is spelled out because the parameter is a pointer, and its own sizeof
        // would not cover the array.
        if (secondHints != nullptr)
            std::memset(secondHints, 0, sizeof(char[kMaxQuestions][kTextSize]));
        Cursor fill(data, length, 0);
        walkPackage(fill, state, secondHints);
    }
    // The checking walk supplies the result and the fault, since the storing walk reads the same
    // bytes under the same limits.
    return check.finish(fault);
}

PackageResult parseRewardCodes(const unsigned char* data, int length, int questionCount,
                               QuizState* state, PackageFault* fault)
{
    if (questionCount < 0)
        questionCount = 0;
    // Keeps the row index within rewardCodes. Only rows below the cut count are written, and the
    // others keep their contents.
    if (questionCount > kMaxQuestions)
        questionCount = kMaxQuestions;
    Cursor check(data, length, 0);
    walkRewardCodes(check, questionCount, nullptr);
    if (check.ok() && state != nullptr) {
        Cursor fill(data, length, 0);
        walkRewardCodes(fill, questionCount, state);
    }
    return check.finish(fault);
}

void fillFallbackQuiz(QuizState* state)
{
    copyText(state->title, "Nom du zibel");
    copyText(state->author, "Createur zibel");
    copyText(state->explanation, "Explications du zibel");
    copyText(state->slotLabel1, "TEST");
    copyText(state->slotLabel2, "TEST");
    // Larger than the number of nodes appended below: on a list that was empty, questionAt gives
    // the second node for k from 1 to 6.
    state->questionCount = 7;
    state->slotsPerQuestion = 1;
    state->hintMode = 3;
    state->accentRed = 51;
    state->accentGreen = 102;
    state->accentBlue = 255;
    state->kind = kKindPicture;
    appendQuestion(state, "TEST", "TEST", "emplacement");
    appendQuestion(state, "TEST", "TEST", "emplacement");
}
