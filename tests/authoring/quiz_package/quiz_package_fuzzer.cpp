// The writer against the player's own parser, both ways round, on any bytes.
//  - The input as a decoded package: when the player reads it and a source can say what it read,
//    the writer gives back a package the player reads the same; the same bytes, even, unless a text
//    holds a zero byte (byte 0, which the player never reads, and anything after the colour aside).
//  - The input as a recipe for a quiz source: every package the writer makes, the player reads as
//    that quiz, field by field; and the writer makes one for every source that passes the source
//    checks.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "authoring/package/quiz_package.h"
#include "content/package_parser.h"

namespace {

void require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

using SecondHints = std::unique_ptr<char[][kTextSize]>;

bool sameText(const char* a, const char* b)
{
    return std::strcmp(a, b) == 0;
}

// The two records hold the same quiz, second hint texts included.
bool sameReading(QuizState& a, const SecondHints& secondA, QuizState& b, const SecondHints& secondB)
{
    if (a.kind != b.kind || a.questionCount != b.questionCount ||
        a.slotsPerQuestion != b.slotsPerQuestion || a.hintMode != b.hintMode ||
        a.accentRed != b.accentRed || a.accentGreen != b.accentGreen ||
        a.accentBlue != b.accentBlue || !sameText(a.title, b.title) ||
        !sameText(a.author, b.author) || !sameText(a.explanation, b.explanation) ||
        !sameText(a.slotLabel1, b.slotLabel1) || !sameText(a.slotLabel2, b.slotLabel2))
        return false;
    for (int k = 0; k < a.questionCount; ++k) {
        const QuestionNode* x = questionAt(&a, k);
        const QuestionNode* y = questionAt(&b, k);
        if (!sameText(x->answer1, y->answer1) || !sameText(x->answer2, y->answer2) ||
            !sameText(x->questionText, y->questionText) || !sameText(x->hint, y->hint) ||
            !sameText(secondA[k], secondB[k]))
            return false;
    }
    return true;
}

void packageComesBackTheSame(const std::uint8_t* data, std::size_t size)
{
    QuizState state;
    auto reading = std::make_unique<QuizReading>();
    PackageFault fault{};
    if (parsePackage(data, static_cast<int>(size), &state, &fault, reading->secondHints) !=
        kPackageOk)
        return;
    reading->package.read = true;
    reading->codes.read = true;
    QuizSource quiz;
    std::string why;
    if (!sourceFromPlayerReading(state, *reading, quiz, why))
        return;
    std::vector<unsigned char> bytes;
    require(writePackageBytes(quiz, bytes, why));

    SecondHints before(new char[kMaxQuestions][kTextSize]);
    std::memcpy(before.get(), reading->secondHints, sizeof reading->secondHints);
    QuizState again;
    SecondHints after(new char[kMaxQuestions][kTextSize]);
    require(parsePackage(bytes.data(), static_cast<int>(bytes.size()), &again, nullptr,
                         after.get()) == kPackageOk);
    require(sameReading(state, before, again, after));
    // The record keeps a text up to its first zero byte, which makes the package shorter; with
    // none cut, the bytes come back whole.
    if (bytes.size() == static_cast<std::size_t>(fault.offset))
        require(std::memcmp(bytes.data() + 1, data + 1, bytes.size() - 1) == 0);
}

// Takes the recipe's bytes one at a time; past the end every byte is 0.
struct Recipe {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos = 0;
    int next() { return pos < size ? data[pos++] : 0; }
    // A text of up to 300 bytes, any of them, the separator and line ends included.
    std::string text()
    {
        const int length = next() + (next() & 0x3F);
        std::string s;
        for (int i = 0; i < length; ++i)
            s += static_cast<char>(pos < size ? data[pos++] : 'x');
        return s;
    }
};

void writtenPackageReadsAsWritten(const std::uint8_t* data, std::size_t size)
{
    Recipe r{data, size};
    QuizSource quiz;
    quiz.kind = r.next() % 6 - 1;
    quiz.slots = r.next() % 4;
    quiz.hintMode = r.next() % 10;
    quiz.colour = {{static_cast<unsigned char>(r.next()), static_cast<unsigned char>(r.next()),
                    static_cast<unsigned char>(r.next())}};
    const int count = r.next() % 100;
    quiz.title.bytes = r.text();
    quiz.author.bytes = r.text();
    quiz.explanation.bytes = r.text();
    quiz.slotLabel1.bytes = r.text();
    quiz.slotLabel2.bytes = r.text();
    for (int k = 0; k < count; ++k) {
        QuizQuestion q;
        q.answer.bytes = r.text();
        q.secondAnswer.bytes = r.text();
        q.text.bytes = r.text();
        q.hint.bytes = r.text();
        q.secondHint.bytes = r.text();
        quiz.questions.push_back(q);
    }

    std::vector<unsigned char> bytes;
    std::string why;
    const bool written = writePackageBytes(quiz, bytes, why);
    Diagnostics d;
    checkQuizSource(quiz, d);
    require(written || d.hasErrors());
    if (!written)
        return;

    QuizState state;
    SecondHints second(new char[kMaxQuestions][kTextSize]);
    require(parsePackage(bytes.data(), static_cast<int>(bytes.size()), &state, nullptr,
                         second.get()) == kPackageOk);
    require(state.kind == quiz.kind && state.slotsPerQuestion == quiz.slots &&
            state.hintMode == quiz.hintMode && state.questionCount == count);
    require(state.accentRed == quiz.colour[0] && state.accentGreen == quiz.colour[1] &&
            state.accentBlue == quiz.colour[2]);
    require(quiz.title.bytes == state.title && quiz.author.bytes == state.author &&
            quiz.explanation.bytes == state.explanation &&
            quiz.slotLabel1.bytes == state.slotLabel1 && quiz.slotLabel2.bytes == state.slotLabel2);
    const int hintTexts = hintTextsPerQuestion(quiz.hintMode);
    const QuestionNode* node = state.questions.first;
    for (int k = 0; k < count; ++k, node = node->next) {
        const QuizQuestion& q = quiz.questions[k];
        require(node != nullptr);
        require(q.answer.bytes == node->answer1 && q.text.bytes == node->questionText);
        const std::string answer2 = quiz.slots == 1                ? ""
                                    : q.secondAnswer.bytes.empty() ? "-"
                                                                   : q.secondAnswer.bytes;
        require(answer2 == node->answer2);
        require((hintTexts >= 1 ? q.hint.bytes : "") == node->hint);
        require((hintTexts == 2 ? q.secondHint.bytes : "") == second[k]);
    }
    require(node == nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 64 * 1024)
        return 0;
    packageComesBackTheSame(data, size);
    writtenPackageReadsAsWritten(data, size);
    return 0;
}
