/*
 * Warns about accepted answers that cannot be typed or that are judged in ways an author may not
 * expect, and shows how typical typing slips would be judged. checkAnswers takes its list from
 * acceptedAnswers and puts each answer through a row of independent tests, so one answer can draw
 * several warnings. typicalSlips works on a single answer and builds altered forms of it. The
 * verdicts on altered answers come from judgeVerdict, so they follow the judge when it changes.
 * Answers are handled as single-byte cp1252 text and become UTF-8 only for messages.
 */
#include "authoring/source/answer_check.h"

#include <cstdio>
#include <cstring>

#include "authoring/base/cp1252.h"
#include "board/board_ids.h"
#include "judge/typed_quotes.h"
#include "judge/verdict.h"

namespace {

// The accepted answer goes first. The result is still in code page 1252, so a caller that puts it
// into a message has to convert it.
std::string verdictOf(const std::string& accepted, const std::string& typed)
{
    return verdictText(judgeVerdict(accepted.c_str(), typed.c_str()));
}

// A verdict's text as the messages show it (UTF-8).
std::string word(Verdict verdict)
{
    return cp1252ToUtf8(verdictText(verdict));
}

std::string quoted(const std::string& bytes)
{
    return "'" + cp1252ToUtf8(bytes) + "'";
}

std::string folded(std::string text)
{
    // The folding writes into the string's own buffer; text is passed by value, so the caller's
    // answer keeps its case.
    foldToUpper(&text[0]);
    return text;
}

// Letters whose two cases the player's folding does not join: each with its other case.
struct Unfolded {
    unsigned char letter;
    unsigned char otherCase;
};
// Each pair stands in both directions because an answer may hold either case.
const Unfolded kUnfolded[] = {
    {0x9A, 0x8A}, {0x8A, 0x9A},  // s caron
    {0x9C, 0x8C}, {0x8C, 0x9C},  // oe
    {0x9E, 0x8E}, {0x8E, 0x9E},  // z caron
    {0xFF, 0x9F}, {0x9F, 0xFF},  // y diaeresis (the small one folds to sharp s)
};

unsigned char lowerByte(unsigned char c)
{
    // 0xD7 lies among the capital letters but is the multiplication sign and has no small form.
    // For a letter such as 0xC9 (E acute), adding 32 gives 0xE9.
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return static_cast<unsigned char>(c + 32);
    // These capitals stand 16 below their small forms, not 32: 0x8A becomes 0x9A.
    if (c == 0x8A || c == 0x8C || c == 0x8E)
        return static_cast<unsigned char>(c + 16);
    if (c == 0x9F)
        return 0xFF;
    return c;
}

// The letter without its accent, or the byte itself.
const char* plainLetter(unsigned char c, char* single)
{
    static const char* const kLatin1 =  // 0xC0 to 0xFF; '.' for bytes that keep themselves
        "AAAAAA.CEEEEIIII.NOOOOO.OUUUUY.."
        "aaaaaa.ceeeeiiii.nooooo.ouuuuy.y";
    // 0xE9 (e acute) is entry 41 of the table and gives "e". 0xC6 has a '.' there and goes on to
    // the switch, because its replacement "AE" needs two letters. The result may point into
    // single, which needs room for two bytes and is overwritten by the next call that uses it.
    if (c >= 0xC0 && kLatin1[c - 0xC0] != '.') {
        single[0] = kLatin1[c - 0xC0];
        single[1] = '\0';
        return single;
    }
    switch (c) {
    case 0x8A: return "S";
    case 0x9A: return "s";
    case 0x8E: return "Z";
    case 0x9E: return "z";
    case 0x9F: return "Y";
    case 0x8C: return "OE";
    case 0x9C: return "oe";
    case 0xC6: return "AE";
    case 0xE6: return "ae";
    default: break;
    }
    single[0] = static_cast<char>(c);
    single[1] = '\0';
    return single;
}

void warn(const QuizSource& quiz, const CheckedAnswer& a, Diagnostics& d, const std::string& text)
{
    d.warning(quiz.file, a.text.line, fieldPrefix(a.question, a.field) + text);
}

}  // namespace

std::vector<CheckedAnswer> acceptedAnswers(const QuizSource& quiz)
{
    std::vector<CheckedAnswer> answers;
    for (std::size_t i = 0; i < quiz.questions.size(); ++i) {
        const QuizQuestion& q = quiz.questions[i];
        const int n = static_cast<int>(i) + 1;
        // An empty first answer is kept in the list, so that checkAnswers can warn about it.
        answers.push_back({n, "answer", q.answer});
        // An empty second answer is stored as the unused slot "-".
        if (quiz.slots == 2 && !q.secondAnswer.bytes.empty() && q.secondAnswer.bytes != "-")
            answers.push_back({n, "second_answer", q.secondAnswer});
    }
    return answers;
}

void checkAnswers(const QuizSource& quiz, Diagnostics& d)
{
    const std::vector<CheckedAnswer> answers = acceptedAnswers(quiz);
    for (std::size_t k = 0; k < answers.size(); ++k) {
        const CheckedAnswer& a = answers[k];
        const std::string& bytes = a.text.bytes;
        if (bytes.empty()) {
            warn(quiz, a, d,
                 std::string("empty: no typed text is ever judged ") + word(kVerdictRight) +
                     " (an empty field shows " + word(kVerdictUnanswered) + ", anything else " +
                     word(kVerdictWrong) + ")");
            // The tests below need at least one byte, since front and back may not be called on an
            // empty string.
            continue;
        }
        // An answer with a space at both ends gets one warning, which says "begins".
        if (bytes.front() == ' ' || bytes.back() == ' ')
            warn(quiz, a, d,
                 quoted(bytes) + (bytes.front() == ' ' ? " begins" : " ends") +
                     " with a space: the player trims the typed text but not the accepted "
                     "answer, so this answer can never be solved");
        if (bytes.size() > static_cast<std::size_t>(kAnswerFieldLimit))
            warn(quiz, a, d,
                 "has " + std::to_string(bytes.size()) + " bytes, more than the " +
                     std::to_string(kAnswerFieldLimit) +
                     " characters an answer field "
                     "takes, so it can never be typed in full");
        // Tab moves the focus and the other control bytes cannot be typed into a field at all.
        for (char c : bytes) {
            // A plain char may be signed, and an accented letter would then be negative and pass
            // for a control character.
            const unsigned char b = static_cast<unsigned char>(c);
            if (b < 0x20 || b == 0x7F) {
                char code[8];
                std::snprintf(code, sizeof code, "0x%02X", b);
                warn(quiz, a, d,
                     std::string("holds the control character ") + code +
                         (b == '\t' ? " (tab, which moves the focus)" : "") +
                         ", which cannot be typed into an answer field, so this answer can never "
                         "be solved");
                break;
            }
        }
        for (char c : bytes) {
            if (plainQuote(c) != c) {
                warn(quiz, a, d,
                     "holds the typographic " + quoted(std::string(1, c)) +
                         ", which the web page turns into " + quoted(std::string(1, plainQuote(c))) +
                         " in typed text, as phones type it: write " +
                         quoted(withPlainQuotes(bytes.c_str())) +
                         " so that the page can judge it right");
                // One warning is enough, as its suggestion already rewrites the quotes of the
                // whole answer.
                break;
            }
        }
        if (bytes.size() <= 3)
            warn(quiz, a, d,
                 quoted(bytes) + " has 3 bytes or fewer: the player gives it no hints, only " +
                     word(kVerdictRight) + " or " + word(kVerdictWrong));
        for (const Unfolded& u : kUnfolded) {
            if (bytes.find(static_cast<char>(u.letter)) == std::string::npos)
                continue;
            // Changes each occurrence of the letter to its other case and lets the judge say what
            // a quiz taker typing that would get.
            std::string other = bytes;
            for (char& c : other)
                if (static_cast<unsigned char>(c) == u.letter)
                    c = static_cast<char>(u.otherCase);
            const std::string letter(1, static_cast<char>(u.letter));
            const std::string otherLetter(1, static_cast<char>(u.otherCase));
            warn(quiz, a, d,
                 "holds " + quoted(letter) +
                     ", whose cases the player does not fold "
                     "together: typing " +
                     quoted(otherLetter) + " for it gets " + cp1252ToUtf8(verdictOf(bytes, other)));
        }
        // Only earlier answers are searched, so no pair is reported twice: with "Paris" for
        // question 2 and "PARIS" for question 5, the warning stands at question 5. The two answers
        // of one question may be alike, and empty ones have had their own warning.
        for (std::size_t e = 0; e < k; ++e) {
            const CheckedAnswer& earlier = answers[e];
            if (earlier.question != a.question && !earlier.text.bytes.empty() &&
                folded(earlier.text.bytes) == folded(bytes)) {
                warn(quiz, a, d,
                     quoted(bytes) + " is also accepted for question " +
                         std::to_string(earlier.question) +
                         " (the player does not tell them apart by case)");
                break;
            }
        }
    }
}

std::vector<Slip> typicalSlips(const std::string& accepted)
{
    std::vector<Slip> slips;
    auto add = [&](const char* name, const std::string& typed) {
        // A change that leaves the answer as it was is no slip, so an answer without accents gets
        // no "accents removed" entry.
        if (typed != accepted)
            slips.push_back({name, typed, verdictOf(accepted, typed)});
    };
    std::string lower = accepted;
    for (char& c : lower)
        c = static_cast<char>(lowerByte(static_cast<unsigned char>(c)));
    add("all lower case", lower);

    std::string plain;
    for (char c : accepted) {
        char single[2];
        // The plain form can be longer than the answer: 0x9C becomes "oe", which turns a 4-byte
        // answer into 5 bytes.
        plain += plainLetter(static_cast<unsigned char>(c), single);
    }
    add("accents removed", plain);

    // A one-letter answer is left out, as its slip would be an empty field.
    if (accepted.size() >= 2)
        add("last letter missing", accepted.substr(0, accepted.size() - 1));

    // Two neighbouring letters exchanged near the middle of the answer.
    for (std::size_t k = accepted.size() / 2; k >= 1 && k < accepted.size(); --k) {
        // Equal neighbours would give the same text back, so the search moves towards the front
        // until two differ. "Paris" starts at k = 2 and gives "Prais"; "noon" finds two equal
        // letters at k = 2 and gives "onon" at k = 1. An answer of one repeated letter gets no
        // such slip.
        if (accepted[k - 1] != accepted[k]) {
            std::string swapped = accepted;
            std::swap(swapped[k - 1], swapped[k]);
            add("two letters swapped", swapped);
            break;
        }
    }
    return slips;
}
