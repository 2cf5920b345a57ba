/*
 * Converts between a QuizSource and the decoded bytes the player parses, in both directions.
 * writePackageBytes lays the fields out, parses its own output with parsePackage, turns that into
 * a source again with fillSource and accepts the bytes only if packageDifference finds nothing.
 * sourceFromPlayerReading starts from the same fillSource, adds the cipher flag and the reward
 * codes, and then rejects readings that a source cannot express. The reward codes form a separate
 * block, which writeRewardBytes makes.
 */
#include "authoring/package/quiz_package.h"

#include <memory>

#include "authoring/base/cp1252.h"
#include "content/package_parser.h"

namespace {

void putText(std::vector<unsigned char>& out, const std::string& text)
{
    // Texts have no length in front of them; the separator alone ends them. A text that itself
    // contained the separator would shift the fields behind it, and the read back in
    // writePackageBytes has to catch that.
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(kFieldSeparator);
}

// The second answer as the package holds it: "-" for an unused second slot.
std::string storedSecondAnswer(const QuizSource& quiz, const QuizQuestion& q)
{
    // Comparing through this function makes "" and "-" equal in a two-slot quiz. With another slot
    // count both sides give "", so a second answer left in the source is no difference.
    if (quiz.slots != 2)
        return "";
    return q.secondAnswer.bytes.empty() ? std::string("-") : q.secondAnswer.bytes;
}

// The package fields of the record (and the second hint texts beside it), as a source.
void fillSource(const QuizState& state, const char (*secondHints)[kTextSize], QuizSource& quiz)
{
    // Starting from an empty source drops whatever the caller's object held, old questions and
    // reward codes included.
    quiz = QuizSource{};
    quiz.title.bytes = state.title;
    quiz.author.bytes = state.author;
    quiz.explanation.bytes = state.explanation;
    quiz.slotLabel1.bytes = state.slotLabel1;
    quiz.slotLabel2.bytes = state.slotLabel2;
    quiz.kind = state.kind;
    quiz.slots = state.slotsPerQuestion;
    quiz.hintMode = state.hintMode;
    quiz.colour = {{static_cast<unsigned char>(state.accentRed),
                    static_cast<unsigned char>(state.accentGreen),
                    static_cast<unsigned char>(state.accentBlue)}};
    // Hint texts are copied only as far as the mode has them: with 1 only hint is filled, with 2
    // secondHints[k] is read as well, so that array needs a row for each question.
    const int hintTexts = hintTextsPerQuestion(state.hintMode);
    QuizState& list = const_cast<QuizState&>(state);  // questionAt only reads the list
    for (int k = 0; k < state.questionCount; ++k) {
        const QuestionNode* node = questionAt(&list, k);
        // A list shorter than questionCount ends the copy early, and the source then has fewer
        // questions than the record claims.
        if (node == nullptr)
            break;
        QuizQuestion q;
        q.answer.bytes = node->answer1;
        if (state.slotsPerQuestion == 2)
            q.secondAnswer.bytes = node->answer2;
        q.text.bytes = node->questionText;
        if (hintTexts >= 1)
            q.hint.bytes = node->hint;
        if (hintTexts == 2)
            q.secondHint.bytes = secondHints[k];
        quiz.questions.push_back(q);
    }
}

std::string textDifference(const std::string& field, const std::string& want,
                           const std::string& have)
{
    // The stored bytes are what is compared; the conversion to UTF-8 serves the message only.
    if (want == have)
        return "";
    return field + " reads back as \"" + cp1252ToUtf8(have) + "\", not \"" + cp1252ToUtf8(want) +
           "\"";
}

std::string numberDifference(const std::string& field, int want, int have)
{
    if (want == have)
        return "";
    return field + " reads back as " + std::to_string(have) + ", not " + std::to_string(want);
}

}  // namespace

bool writePackageBytes(const QuizSource& quiz, std::vector<unsigned char>& out, std::string& why)
{
    out.clear();
    if (quiz.kind < 0 || quiz.kind > kLastKind) {
        why = "kind " + std::to_string(quiz.kind) + " is not one of 0-" +
              std::to_string(kLastKind) + "; the player would show no questions";
        return false;
    }
    if (quiz.hintMode < 0 || quiz.hintMode > kLastHintMode) {
        why = "hint mode " + std::to_string(quiz.hintMode) + " is not one of 0-" +
              std::to_string(kLastHintMode);
        return false;
    }
    // The count goes into a single byte below, and secondHints gets kMaxQuestions rows, so this
    // limit has to hold before either is used.
    if (quiz.questions.size() > static_cast<std::size_t>(kMaxQuestions)) {
        why = "more than " + std::to_string(kMaxQuestions) + " questions";
        return false;
    }
    out.push_back(0);
    // The kind is stored one higher: kind 0 becomes byte 1, and a byte 0 reads back as kind -1.
    out.push_back(static_cast<unsigned char>(quiz.kind + 1));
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
            putText(out, storedSecondAnswer(quiz, q));
        putText(out, q.text.bytes);
    }
    // The hint mode comes after the last question, and the hint texts follow it in a second pass.
    // With two texts the order is hint and second hint of question 1, then those of question 2.
    out.push_back(static_cast<unsigned char>(quiz.hintMode));
    const int hintTexts = hintTextsPerQuestion(quiz.hintMode);
    for (const QuizQuestion& q : quiz.questions) {
        if (hintTexts >= 1)
            putText(out, q.hint.bytes);
        if (hintTexts == 2)
            putText(out, q.secondHint.bytes);
    }
    out.insert(out.end(), quiz.colour.begin(), quiz.colour.end());

    // What the player makes of these bytes is what counts.
    QuizState state;
    // make_unique zeroes the rows, so a row that the parser does not write reads as an empty text.
    auto secondHints = std::make_unique<char[][kTextSize]>(kMaxQuestions);
    PackageFault fault{};
    const PackageResult result =
        parsePackage(out.data(), static_cast<int>(out.size()), &state, &fault, secondHints.get());
    if (result != kPackageOk) {
        why = std::string("the player would refuse the package: ") + packageResultText(result) +
              " (decoded byte " + std::to_string(fault.offset) + ")";
        return false;
    }
    QuizSource back;
    fillSource(state, secondHints.get(), back);
    // The package holds no reward codes, so without this copy packageDifference would report the
    // first code that is not empty as lost.
    back.rewards = quiz.rewards;
    const std::string difference = packageDifference(quiz, back);
    if (!difference.empty()) {
        why = "the player would read another quiz: " + difference;
        return false;
    }
    return true;
}

std::vector<unsigned char> writeRewardBytes(const QuizSource& quiz)
{
    std::vector<unsigned char> out;
    for (std::size_t j = 0; j < quiz.questions.size(); ++j) {
        // Three questions with the single code AB give AB, CR LF, CR LF, CR LF. A code's line is
        // its question's place, so a missing code must still leave its line. Codes past the last
        // question are not written.
        if (j < quiz.rewards.size())
            out.insert(out.end(), quiz.rewards[j].bytes.begin(), quiz.rewards[j].bytes.end());
        out.push_back('\r');
        out.push_back('\n');
    }
    return out;
}

bool sourceFromPlayerReading(const QuizState& state, const QuizReading& reading, QuizSource& quiz,
                             std::string& why)
{
    // Filled before the checks, because verifyQuizExecutable goes on with the source even when
    // this function returns false.
    fillSource(state, reading.secondHints, quiz);
    quiz.enciphered = reading.package.deciphered;
    // When the codes were not read, rewards stays empty, which packageDifference treats as an
    // empty code for each question.
    if (reading.codes.read)
        for (int j = 0; j < state.questionCount && j < kMaxQuestions; ++j)
            quiz.rewards.push_back(SourceText{state.rewardCodes[j], 0});

    if (quiz.kind < 0 || quiz.kind > kLastKind) {
        why = "its kind byte is " + std::to_string(quiz.kind + 1) +
              ", which names no kind: the player shows no questions";
        return false;
    }
    if (quiz.hintMode > kLastHintMode) {
        why = "its hint mode is " + std::to_string(quiz.hintMode) +
              ", which names no hint mode: the player reads no hint texts and shows no hints";
        return false;
    }
    // Written again, the empty answer would pass through storedSecondAnswer and become "-", so the
    // new package would differ from the one that was read.
    for (std::size_t i = 0; i < quiz.questions.size(); ++i)
        if (quiz.slots == 2 && quiz.questions[i].secondAnswer.bytes.empty()) {
            why = "question " + std::to_string(i + 1) +
                  " has an empty second answer: the player shows a second field that no "
                  "answer solves, while a source's empty second_answer is the unused slot \"-\"";
            return false;
        }
    Diagnostics d;
    checkQuizSource(quiz, d);
    // Only a diagnostic marked as an error refuses the quiz, and the first such one gives the
    // reason.
    for (const Diagnostic& problem : d.all())
        if (problem.isError) {
            why = "a quiz source cannot hold it: " + problem.text;
            return false;
        }
    return true;
}

std::string packageDifference(const QuizSource& want, const QuizSource& have)
{
    // In the order of the package, so that the first difference is where the reading went astray.
    const int count = static_cast<int>(want.questions.size());
    std::string d;
    // Each step puts its result in d, and the chain stops at the first one that is not empty. The
    // question count has to be compared here, because the loops below index both lists up to
    // count.
    if (!(d = numberDifference("kind", want.kind, have.kind)).empty() ||
        !(d = numberDifference("the question count", count,
                               static_cast<int>(have.questions.size())))
             .empty() ||
        !(d = numberDifference("slots", want.slots, have.slots)).empty() ||
        !(d = textDifference("title", want.title.bytes, have.title.bytes)).empty() ||
        !(d = textDifference("author", want.author.bytes, have.author.bytes)).empty() ||
        !(d = textDifference("explanation", want.explanation.bytes, have.explanation.bytes))
             .empty() ||
        !(d = textDifference("slot label 1", want.slotLabel1.bytes, have.slotLabel1.bytes))
             .empty() ||
        !(d = textDifference("slot label 2", want.slotLabel2.bytes, have.slotLabel2.bytes)).empty())
        return d;
    for (int k = 0; k < count; ++k) {
        const QuizQuestion& w = want.questions[k];
        const QuizQuestion& h = have.questions[k];
        const std::string field = "question " + std::to_string(k + 1) + " ";
        if (!(d = textDifference(field + "answer", w.answer.bytes, h.answer.bytes)).empty() ||
            !(d = textDifference(field + "second_answer", storedSecondAnswer(want, w),
                                 storedSecondAnswer(have, h)))
                 .empty() ||
            !(d = textDifference(field + "text", w.text.bytes, h.text.bytes)).empty())
            return d;
    }
    if (!(d = numberDifference("hint_mode", want.hintMode, have.hintMode)).empty())
        return d;
    // The modes are equal by now, so want's number of hint texts holds for both sides. With 0
    // texts the loop does not run, and hints that a source keeps under such a mode are no
    // difference.
    const int hintTexts = hintTextsPerQuestion(want.hintMode);
    for (int k = 0; k < count && hintTexts > 0; ++k) {
        const QuizQuestion& w = want.questions[k];
        const QuizQuestion& h = have.questions[k];
        const std::string field = "question " + std::to_string(k + 1) + " ";
        if (!(d = textDifference(field + "hint", w.hint.bytes, h.hint.bytes)).empty() ||
            (hintTexts == 2 &&
             !(d = textDifference(field + "second_hint", w.secondHint.bytes, h.secondHint.bytes))
                  .empty()))
            return d;
    }
    if (!(d = numberDifference("colour red", want.colour[0], have.colour[0])).empty() ||
        !(d = numberDifference("colour green", want.colour[1], have.colour[1])).empty() ||
        !(d = numberDifference("colour blue", want.colour[2], have.colour[2])).empty())
        return d;
    // The player reads one code for each question; one the source leaves out is empty.
    auto code = [](const QuizSource& quiz, int j) {
        // With one code given for three questions, j = 1 and j = 2 yield empty texts, so a short
        // list equals the same list filled up with empty codes.
        return j < static_cast<int>(quiz.rewards.size()) ? quiz.rewards[j].bytes : std::string();
    };
    // Codes beyond count are left out of the comparison, just as writeRewardBytes leaves them out
    // of the block.
    for (int j = 0; j < count; ++j)
        if (!(d = textDifference("reward code " + std::to_string(j + 1), code(want, j),
                                 code(have, j)))
                 .empty())
            return d;
    return "";
}
