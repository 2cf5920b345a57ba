/*
 * Converts a quiz to the plain bytes of its package and reward blocks and back. Writer and reader
 * walk the same fields in the same order, and the bytes carry no tags or lengths, so a field
 * added, dropped or moved on one side misplaces what follows unless the other side changes too.
 * The slot count and the hint mode decide how many texts a question has, so each is read before
 * the texts it governs. The writer checks nothing, while the reader stops at the first package
 * field that is cut short or out of range.
 */
#include "authoring/quiz_package.h"

namespace {

constexpr unsigned char kSeparator = '|';

// The text is not escaped: a '|' inside it would end it early on reading and shift the fields
// after it, so texts must come without one.
void putText(std::vector<unsigned char>& out, const std::string& text)
{
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(kSeparator);
}

// Walks the bytes from front to back with one position shared by both methods. It keeps only a
// reference, so the vector must outlive the reader. A failed read leaves the position where it
// was.
class PackageReader {
public:
    explicit PackageReader(const std::vector<unsigned char>& bytes) : bytes_(bytes) {}
    bool byte(int& value)
    {
        if (pos_ >= bytes_.size())
            return false;
        value = bytes_[pos_++];
        return true;
    }
    bool text(SourceText& out)
    {
        for (std::size_t i = pos_; i < bytes_.size(); ++i)
            if (bytes_[i] == kSeparator) {
                out.bytes.assign(bytes_.begin() + pos_, bytes_.begin() + i);
                pos_ = i + 1;
                return true;
            }
        // A text without its closing separator counts as cut off, even when bytes are left.
        return false;
    }

private:
    const std::vector<unsigned char>& bytes_;
    std::size_t pos_ = 0;
};

}  // namespace

std::vector<unsigned char> writePackageBytes(const QuizSource& quiz)
{
    std::vector<unsigned char> out;
    out.push_back(0);
    out.push_back(static_cast<unsigned char>(quiz.kind + 1));
    // The count has a single byte, so 256 questions would be written as 0; the source must be
    // within its limits before it gets here.
    out.push_back(static_cast<unsigned char>(quiz.questions.size()));
    out.push_back(static_cast<unsigned char>(quiz.slots));
    putText(out, quiz.title.bytes);
    putText(out, quiz.author.bytes);
    putText(out, quiz.explanation.bytes);
    putText(out, quiz.slotLabel1.bytes);
    putText(out, quiz.slotLabel2.bytes);
    for (const QuizQuestion& q : quiz.questions) {
        putText(out, q.answer.bytes);
        if (quiz.slots == 2)
            putText(out, q.secondAnswer.bytes.empty() ? std::string("-") : q.secondAnswer.bytes);
        putText(out, q.text.bytes);
    }
    out.push_back(static_cast<unsigned char>(quiz.hintMode));
    const int hintTexts = hintTextsPerQuestion(quiz.hintMode);
    // Hints need a second pass over the questions because the mode byte that announces them stands
    // after the last question text.
    for (const QuizQuestion& q : quiz.questions) {
        if (hintTexts >= 1)
            putText(out, q.hint.bytes);
        if (hintTexts == 2)
            putText(out, q.secondHint.bytes);
    }
    out.insert(out.end(), quiz.colour.begin(), quiz.colour.end());
    return out;
}

std::vector<unsigned char> writeRewardBytes(const QuizSource& quiz)
{
    std::vector<unsigned char> out;
    for (const SourceText& code : quiz.rewards) {
        out.insert(out.end(), code.bytes.begin(), code.bytes.end());
        out.push_back('\r');
        out.push_back('\n');
    }
    if (out.empty()) {
        out.push_back('\r');
        out.push_back('\n');
    }
    return out;
}

bool readPackageBytes(const std::vector<unsigned char>& bytes, QuizSource& quiz, std::string& why)
{
    PackageReader in(bytes);
    int unused, kindByte, count;
    if (!in.byte(unused) || !in.byte(kindByte) || !in.byte(count) || !in.byte(quiz.slots)) {
        why = "the package ends inside its first four bytes";
        return false;
    }
    quiz.kind = kindByte - 1;
    // A kind byte of 0 gives -1 here, so the lower bound catches it.
    if (quiz.kind < 0 || quiz.kind > kMaxKind) {
        why = "the package's kind byte is " + std::to_string(kindByte) + ", not 1-4";
        return false;
    }
    if (count > kQuizMaxQuestions) {
        why = "the package holds " + std::to_string(count) + " questions, more than " +
              std::to_string(kQuizMaxQuestions);
        return false;
    }
    if (!in.text(quiz.title) || !in.text(quiz.author) || !in.text(quiz.explanation) ||
        !in.text(quiz.slotLabel1) || !in.text(quiz.slotLabel2)) {
        why = "the package ends inside its header texts";
        return false;
    }
    // The player reads a second answer only when the byte is 2; any other value is one slot.
    if (quiz.slots != 2)
        quiz.slots = 1;
    // Questions already in quiz are discarded, and texts that the slot count or hint mode leaves
    // out stay empty.
    quiz.questions.assign(count, QuizQuestion{});
    for (int i = 0; i < count; ++i) {
        QuizQuestion& q = quiz.questions[i];
        // The slot test must come before the second read: in a one-slot quiz that read would take
        // the question text for a second answer.
        if (!in.text(q.answer) || (quiz.slots == 2 && !in.text(q.secondAnswer)) ||
            !in.text(q.text)) {
            why = "the package ends inside question " + std::to_string(i + 1);
            return false;
        }
    }
    if (!in.byte(quiz.hintMode)) {
        why = "the package ends before its hint mode";
        return false;
    }
    // The value comes from one byte and cannot be negative, so the upper bound is enough.
    if (quiz.hintMode > kMaxHintMode) {
        why = "the package's hint mode is " + std::to_string(quiz.hintMode) + ", not 0-7";
        return false;
    }
    const int hintTexts = hintTextsPerQuestion(quiz.hintMode);
    for (int i = 0; i < count; ++i) {
        QuizQuestion& q = quiz.questions[i];
        if ((hintTexts >= 1 && !in.text(q.hint)) || (hintTexts == 2 && !in.text(q.secondHint))) {
            why = "the package ends inside the hint of question " + std::to_string(i + 1);
            return false;
        }
    }
    for (unsigned char& c : quiz.colour) {
        int value;
        if (!in.byte(value)) {
            why = "the package ends inside its colour";
            return false;
        }
        c = static_cast<unsigned char>(value);
    }
    return true;
}

void readRewardBytes(const std::vector<unsigned char>& bytes, QuizSource& quiz)
{
    quiz.rewards.clear();
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        // For "AB", CR, LF, CR, LF the first round stops at 2, takes "AB" and goes on at 4; the
        // second stops at once, adds an empty line and goes on at 6, the end. A last line without
        // CR is taken up to the end of the block.
        std::size_t end = pos;
        while (end < bytes.size() && bytes[end] != '\r')
            ++end;
        SourceText line;
        line.bytes.assign(bytes.begin() + pos, bytes.begin() + end);
        quiz.rewards.push_back(line);
        pos = end + 2;  // past the CR and the LF after it
    }
    if (quiz.rewards.size() == 1 && quiz.rewards[0].bytes.empty())
        quiz.rewards.clear();
}
