/*
 * Turns TOML quiz text into a QuizSource, checks it, and writes a quiz back out as TOML.
 * readQuizSource loads the file and hands its text to parseQuizSource, which resets the quiz, lets
 * a Reader copy the fields in and then runs checkQuizSource on the result. The Reader catches
 * wrong types and unknown names; the check applies the rules that need several fields at once.
 * Both report into the same Diagnostics and carry on after a bad field. formatQuizSource goes the
 * other way.
 */
#include "authoring/source/quiz_source.h"

#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>

#include <toml++/toml.h>

#include "authoring/base/cp1252.h"
#include "authoring/base/file_io.h"

namespace {

// A name's position is the number kept in QuizSource::hintMode, so reordering the table would
// change what a source with a numeric hint_mode means. A new mode needs a new kLastHintMode as
// well, since that constant sizes the table and bounds the loops over it.
const char* const kHintModeNames[kLastHintMode + 1] = {
    "none",                          // 0: no hint texts
    "answer-picture",                // 1: a solved question shows its answer picture
    "hint-when-solved",              // 2: a solved question shows its hint
    "hint-and-picture-when-solved",  // 3: both; two texts per question
    "hints-when-all-solved",         // 4: every hint appears once the whole quiz is solved
    "word-count",                    // 5: "en N mots" under each question, no hint texts
    "hidden-hints",                  // 6: hints carried but never shown; two texts per question
    "word-count-then-hint",          // 7: "en N mots", replaced by the hint once solved
};

// Same scheme as the hint modes: "text" is 0 and "video" is 3.
const char* const kKindNames[kLastKind + 1] = {"text", "picture", "audio", "video"};

// toml++ counts lines from 1, which leaves 0 free to mean "not given in the source".
int lineOf(const toml::node& node)
{
    return static_cast<int>(node.source().begin.line);
}

// Reads a name or a number in 0..max into value.
bool readChoice(const toml::node& node, const char* const* names, int max, int& value)
{
    if (auto s = node.value<std::string>()) {
        for (int i = 0; i <= max; ++i)
            if (*s == names[i]) {
                value = i;
                return true;
            }
        // A string is matched against the names only, so a quoted "2" fails where a bare 2 is
        // accepted.
        return false;
    }
    if (auto n = node.value<std::int64_t>()) {
        // The range is tested on the 64-bit value, before narrowing: 4294967298 cast to a 32-bit
        // int first would become 2 and pass.
        if (*n >= 0 && *n <= max) {
            value = static_cast<int>(*n);
            return true;
        }
    }
    return false;
}

// Builds the tail of an error message; for the kinds it reads "text, picture, audio, video (or
// 0-3)".
std::string choiceList(const char* const* names, int max)
{
    std::string list;
    for (int i = 0; i <= max; ++i) {
        if (i)
            list += ", ";
        list += names[i];
    }
    return list + " (or 0-" + std::to_string(max) + ")";
}

// Gives -1 for anything that is not a hex digit, which is how readColour refuses a string such as
// "#12G456".
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "#3366FF" or [51, 102, 255].
bool readColour(const toml::node& node, std::array<unsigned char, 3>& colour)
{
    if (auto s = node.value<std::string>()) {
        // Exactly seven bytes are required, so the short form "#36F" is refused and the indexing
        // below stays in bounds.
        if (s->size() != 7 || (*s)[0] != '#')
            return false;
        for (int i = 0; i < 3; ++i) {
            // Channel i uses the characters at 1 + 2i and 2 + 2i. In "#3366FF", channel 1 reads
            // characters 3 and 4, "66", and gets 6 * 16 + 6 = 102.
            const int hi = hexDigit((*s)[1 + 2 * i]), lo = hexDigit((*s)[2 + 2 * i]);
            if (hi < 0 || lo < 0)
                return false;
            colour[i] = static_cast<unsigned char>(hi * 16 + lo);
        }
        return true;
    }
    if (const toml::array* a = node.as_array()) {
        if (a->size() != 3)
            return false;
        for (int i = 0; i < 3; ++i) {
            auto n = (*a)[i].value<std::int64_t>();
            // Checked before the cast, which would turn 256 into 0.
            if (!n || *n < 0 || *n > 255)
                return false;
            colour[i] = static_cast<unsigned char>(*n);
        }
        return true;
    }
    return false;
}

// Copies a parsed TOML tree into a quiz. top() is the entry point: it dispatches on each key,
// calls question() for every [[question]] and web() for [web], and converts single values through
// text() and media(). Question number 0 stands for a field of the quiz itself; questions count
// from 1. The quiz and the diagnostics are held by reference, so both must outlive the Reader.
class Reader {
public:
    Reader(QuizSource& quiz, Diagnostics& d) : quiz_(quiz), d_(d) {}

    // Takes the file name from the quiz, so quiz.file has to be set before reading starts.
    void error(int line, const std::string& text) { d_.error(quiz_.file, line, text); }

    // A string converted to code page 1252; a wrong type or a character outside cp1252 is an
    // error naming the field.
    void text(const toml::node& node, int question, const char* field, SourceText& out)
    {
        // Recorded before the value is examined, so that a field with a wrong value still counts
        // as given. checkQuizSource tells a given field from an absent one by its line being
        // non-zero.
        out.line = lineOf(node);
        auto s = node.value<std::string>();
        if (!s) {
            error(out.line, fieldPrefix(question, field) + "must be a string");
            return;
        }
        std::string why;
        if (!utf8ToCp1252(*s, &out.bytes, &why)) {
            error(out.line, fieldPrefix(question, field) + why);
            out.bytes = "?";  // stands in, so that the field rules do not also call it empty
        }
    }

    // Keeps the path as written, in UTF-8, and does not look for the file. After an error the path
    // stays empty, so given() is false although the line is set.
    void media(const toml::node& node, int question, const char* field, MediaRef& out)
    {
        out.line = lineOf(node);
        auto s = node.value<std::string>();
        if (!s || s->empty())
            error(out.line, fieldPrefix(question, field) + "must be a file name");
        else
            out.path = *s;
    }

    void question(const toml::table& t, int number, QuizQuestion& q)
    {
        q.line = lineOf(t);
        for (const auto& [key, node] : t) {
            const std::string k(key.str());
            if (k == "text")
                text(node, number, "text", q.text);
            else if (k == "answer")
                text(node, number, "answer", q.answer);
            else if (k == "second_answer")
                text(node, number, "second_answer", q.secondAnswer);
            else if (k == "hint")
                text(node, number, "hint", q.hint);
            else if (k == "second_hint")
                text(node, number, "second_hint", q.secondHint);
            else if (k == "picture")
                media(node, number, "picture", q.picture);
            else if (k == "answer_picture")
                media(node, number, "answer_picture", q.answerPicture);
            else if (k == "clip")
                media(node, number, "clip", q.clip);
            else
                error(
                    lineOf(node),
                    fieldPrefix(number, k.c_str()) +
                        "unknown field (known: text, "
                        "answer, second_answer, hint, second_hint, picture, answer_picture, clip)");
        }
    }

    void top(const toml::table& root)
    {
        // toml++ keeps the keys of a table sorted, so "question" is visited before "slots"
        // wherever the author put them. No branch here may therefore depend on another field's
        // value; rules that link fields belong in checkQuizSource.
        for (const auto& [key, node] : root) {
            const std::string k(key.str());
            const int line = lineOf(node);
            if (k == "title")
                text(node, 0, "title", quiz_.title);
            else if (k == "author")
                text(node, 0, "author", quiz_.author);
            else if (k == "explanation")
                text(node, 0, "explanation", quiz_.explanation);
            else if (k == "kind") {
                if (!readChoice(node, kKindNames, kLastKind, quiz_.kind))
                    error(line, "kind: out of range; use " + choiceList(kKindNames, kLastKind));
            } else if (k == "hint_mode") {
                if (!readChoice(node, kHintModeNames, kLastHintMode, quiz_.hintMode))
                    error(line, "hint_mode: out of range; use " +
                                    choiceList(kHintModeNames, kLastHintMode));
            } else if (k == "slots") {
                auto n = node.value<std::int64_t>();
                if (!n || (*n != 1 && *n != 2))
                    error(line, "slots: must be 1 or 2 answers per question");
                else
                    quiz_.slots = static_cast<int>(*n);
            } else if (k == "slot_labels") {
                const toml::array* a = node.as_array();
                // The list may be shorter than two: ["Nom"] sets only the first label, and an
                // empty list sets neither.
                if (!a || a->size() > 2)
                    error(line, "slot_labels: must be a list of at most two strings");
                else {
                    if (a->size() > 0)
                        text((*a)[0], 0, "slot_labels", quiz_.slotLabel1);
                    if (a->size() > 1)
                        text((*a)[1], 0, "slot_labels", quiz_.slotLabel2);
                }
            } else if (k == "colour" || k == "color") {
                // Both spellings fill the same field, and the message repeats the one the author
                // used. If a source has both, "colour" sorts after "color" and wins.
                if (!readColour(node, quiz_.colour))
                    error(line, k + ": must be \"#RRGGBB\" or [red, green, blue] with 0-255 each");
            } else if (k == "enciphered") {
                auto b = node.value<bool>();
                if (!b)
                    error(line, "enciphered: must be true or false");
                else
                    quiz_.enciphered = *b;
            } else if (k == "rewards") {
                const toml::array* a = node.as_array();
                if (!a) {
                    error(line, "rewards: must be a list of strings");
                    continue;
                }
                // Sized before reading, so an entry that cannot be read still holds its place and
                // the later codes keep their numbers.
                quiz_.rewards.resize(a->size());
                // The temporary string that holds the label lives until text() returns, so its
                // c_str() stays valid for the whole call.
                for (std::size_t i = 0; i < a->size(); ++i)
                    text((*a)[i], 0, ("rewards, code " + std::to_string(i + 1)).c_str(),
                         quiz_.rewards[i]);
            } else if (k == "web") {
                web(node, line);
            } else if (k == "question") {
                const toml::array* a = node.as_array();
                // A single-bracket [question] is a table and not an array, so it is refused here.
                // The array-of-tables test is also what makes dereferencing as_table() below
                // valid.
                if (!a || !a->is_array_of_tables()) {
                    error(line, "question: write each question as a [[question]] table");
                    continue;
                }
                quiz_.questions.resize(a->size());
                for (std::size_t i = 0; i < a->size(); ++i)
                    question(*(*a)[i].as_table(), static_cast<int>(i + 1), quiz_.questions[i]);
            } else {
                error(line,
                      k + ": unknown field (known: title, author, explanation, kind, slots, "
                          "slot_labels, hint_mode, colour, enciphered, rewards, web, question)");
            }
        }
    }

private:
    // [web]: settings of the web page only; the executable ignores them.
    void web(const toml::node& node, int line)
    {
        // The line passed in serves only this error; each setting inside the table is reported at
        // its own line.
        const toml::table* t = node.as_table();
        if (!t) {
            error(line, "web: write it as a [web] table");
            return;
        }
        for (const auto& [key, value] : *t) {
            const std::string k(key.str());
            if (k == "remember") {
                auto b = value.value<bool>();
                if (!b)
                    error(lineOf(value), "web, remember: must be true or false");
                else
                    quiz_.webRemember = *b;
            } else {
                error(lineOf(value), "web, " + k + ": unknown field (known: remember)");
            }
        }
    }

    QuizSource& quiz_;
    Diagnostics& d_;
};

// The rules every text of the package follows: at most kMaxTextLength bytes, no separator, no line
// break, no zero byte.
void checkText(const QuizSource& quiz, const SourceText& t, int question, const char* field,
               bool separatorAllowed, Diagnostics& d)
{
    const std::string where = fieldPrefix(question, field);
    // The limit counts code page 1252 bytes, one per character: "é" counts once here although it
    // takes two bytes in the UTF-8 source.
    if (t.bytes.size() > static_cast<std::size_t>(kMaxTextLength))
        d.error(quiz.file, t.line,
                where + "longer than " + std::to_string(kMaxTextLength) +
                    " bytes in code page 1252 (has " + std::to_string(t.bytes.size()) + ")");
    if (!separatorAllowed && t.bytes.find(static_cast<char>(kFieldSeparator)) != std::string::npos)
        d.error(quiz.file, t.line,
                where + "contains '" + static_cast<char>(kFieldSeparator) +
                    "', which the quiz format uses to end texts");
    if (t.bytes.find_first_of("\r\n") != std::string::npos)
        d.error(quiz.file, t.line, where + "contains a line break (CR or LF); texts are one line");
    if (t.bytes.find('\0') != std::string::npos)
        d.error(quiz.file, t.line, where + "contains a zero character (U+0000)");
}

// Reports media given in a quiz whose kind has no use for it. The text in why completes the
// message after the field's name; media that was not given passes silently.
void noMedia(const QuizSource& quiz, const MediaRef& m, int question, const char* field,
             const char* why, Diagnostics& d)
{
    if (m.given())
        d.error(quiz.file, m.line, fieldPrefix(question, field) + why);
}

}  // namespace

// The result is never null and points to static text, so it can go straight into a message.
// Because the range is tested before indexing, checkQuizSource may call this even with a mode it
// has just reported as out of range.
const char* hintModeName(int mode)
{
    return mode >= 0 && mode <= kLastHintMode ? kHintModeNames[mode] : "out of range";
}

const char* kindName(int kind)
{
    return kind >= 0 && kind <= kLastKind ? kKindNames[kind] : "out of range";
}

void checkQuizSource(const QuizSource& quiz, Diagnostics& d)
{
    checkText(quiz, quiz.title, 0, "title", false, d);
    checkText(quiz, quiz.author, 0, "author", false, d);
    checkText(quiz, quiz.explanation, 0, "explanation", false, d);
    checkText(quiz, quiz.slotLabel1, 0, "slot_labels", false, d);
    checkText(quiz, quiz.slotLabel2, 0, "slot_labels", false, d);
    if (quiz.kind < 0 || quiz.kind > kLastKind)
        d.error(quiz.file, 0, "kind: out of range 0-" + std::to_string(kLastKind));
    if (quiz.hintMode < 0 || quiz.hintMode > kLastHintMode)
        d.error(quiz.file, 0, "hint_mode: out of range 0-" + std::to_string(kLastHintMode));
    if (quiz.slots != 1 && quiz.slots != 2)
        d.error(quiz.file, 0, "slots: must be 1 or 2");

    const int count = static_cast<int>(quiz.questions.size());
    if (count == 0)
        d.error(quiz.file, 0, "the quiz has no [[question]]");
    // Points at the first question too many. Index kMaxQuestions is valid here because count is
    // larger than it.
    if (count > kMaxQuestions)
        d.error(quiz.file, quiz.questions[kMaxQuestions].line,
                "more than " + std::to_string(kMaxQuestions) + " questions (has " +
                    std::to_string(count) + ")");

    // The checks below refuse both hint fields at 0 and only the second one at 1; at 2 a question
    // may give both.
    const int hintTexts = hintTextsPerQuestion(quiz.hintMode);
    for (int i = 0; i < count; ++i) {
        const QuizQuestion& q = quiz.questions[i];
        const int n = i + 1;
        checkText(quiz, q.text, n, "text", false, d);
        checkText(quiz, q.answer, n, "answer", false, d);
        checkText(quiz, q.secondAnswer, n, "second_answer", false, d);
        checkText(quiz, q.hint, n, "hint", false, d);
        checkText(quiz, q.secondHint, n, "second_hint", false, d);
        if (q.answer.bytes.empty())
            d.error(quiz.file, q.answer.line ? q.answer.line : q.line,
                    fieldPrefix(n, "answer") + "missing or empty; every question needs one");
        // The test looks at the line and not at the bytes, so even second_answer = "" is refused
        // in a one-slot quiz.
        if (quiz.slots == 1 && q.secondAnswer.line)
            d.error(quiz.file, q.secondAnswer.line,
                    fieldPrefix(n, "second_answer") +
                        "given in a quiz of one answer per question (set slots = 2)");
        // Gives one error per question: at the hint when there is one, otherwise at the second
        // hint.
        if (hintTexts == 0 && (q.hint.line || q.secondHint.line))
            d.error(quiz.file, q.hint.line ? q.hint.line : q.secondHint.line,
                    fieldPrefix(n, q.hint.line ? "hint" : "second_hint") + "hint_mode '" +
                        hintModeName(quiz.hintMode) + "' carries no hint texts");
        else if (hintTexts == 1 && q.secondHint.line)
            d.error(quiz.file, q.secondHint.line,
                    fieldPrefix(n, "second_hint") + "hint_mode '" + hintModeName(quiz.hintMode) +
                        "' carries one hint text per question");
        // What the player would show as an empty cell or row.
        if (quiz.kind == kKindText && q.text.bytes.empty())
            d.warning(quiz.file, q.line,
                      fieldPrefix(n, "text") + "none; the row shows no question");
        else if (quiz.kind == kKindPicture && !q.picture.given())
            d.warning(quiz.file, q.line,
                      fieldPrefix(n, "picture") + "none; the cell shows no picture");
        else if ((quiz.kind == kKindAudio || quiz.kind == kKindVideo) && !q.clip.given())
            d.warning(quiz.file, q.line,
                      fieldPrefix(n, "clip") + "none; its play button plays nothing");
        // Media of the wrong kind is an error and makes parseQuizSource return false, whereas the
        // missing media above only draws a warning.
        if (quiz.kind != kKindPicture) {
            noMedia(quiz, q.picture, n, "picture", "pictures belong to a quiz of kind 'picture'",
                    d);
            noMedia(quiz, q.answerPicture, n, "answer_picture",
                    "pictures belong to a quiz of kind 'picture'", d);
        }
        if (quiz.kind != kKindAudio && quiz.kind != kKindVideo)
            noMedia(quiz, q.clip, n, "clip", "clips belong to a quiz of kind 'audio' or 'video'",
                    d);
    }

    for (std::size_t i = 0; i < quiz.rewards.size(); ++i) {
        const std::string field = "rewards, code " + std::to_string(i + 1);
        // Rewards are the only texts here that may contain the separator, hence the true.
        checkText(quiz, quiz.rewards[i], 0, field.c_str(), true, d);
    }
    if (!quiz.rewards.empty() || count > 0) {
        const int codes = static_cast<int>(quiz.rewards.size());
        // Left out when there are too many questions, which is already an error. For three
        // questions, two codes give the ending "and nothing for higher scores", and four codes
        // give "the extra ones never".
        if (codes != count && count <= kMaxQuestions)
            d.warning(quiz.file, 0,
                      "rewards: " + std::to_string(codes) + " codes for " + std::to_string(count) +
                          " questions; the player shows code k at a score of k" +
                          (codes < count ? ", and nothing for higher scores"
                                         : ", the extra ones never"));
    }
}

bool parseQuizSource(const std::string& text, const std::string& file, QuizSource& quiz,
                     Diagnostics& d)
{
    // Starts from a fresh quiz so that nothing from an earlier parse survives. The file name has
    // to follow at once, because both the Reader and the checks take it from the quiz for their
    // messages.
    quiz = QuizSource{};
    quiz.file = file;
    // u8path reads the name as UTF-8 on every system, where a plain path built from a std::string
    // would use the active code page on Windows. "quizzes/a.toml" gives "quizzes", and a bare
    // "a.toml" gives an empty folder.
    quiz.folder = std::filesystem::u8path(file).parent_path().u8string();
    // toml++ reports a parse error as a result, not an exception (TOML_EXCEPTIONS=0), so the
    // same code runs in the WebAssembly build, which has no exceptions.
    toml::parse_result parsed = toml::parse(text, file);
    if (!parsed) {
        const toml::parse_error& e = parsed.error();
        d.error(file, static_cast<int>(e.source().begin.line),
                std::string("not valid TOML: ") + std::string(e.description()));
        // After a syntax error there is no table to read, and running the rules on the empty quiz
        // would only add a false complaint about missing questions.
        return false;
    }
    Reader(quiz, d).top(parsed.table());
    // A field that could not be read keeps its default, so the rules still apply to the rest and
    // one run reports every problem.
    checkQuizSource(quiz, d);
    // Looks at the diagnostics as a whole: errors that were in d before the call also make this
    // false.
    return !d.hasErrors();
}

bool readSourceText(const std::string& path, std::string& text, Diagnostics& d)
{
    std::vector<unsigned char> bytes;
    std::string why;
    if (!readWholeFile(path, bytes, why)) {
        d.error(path, 0, "cannot read the quiz source: " + why);
        return false;
    }
    // The bytes are copied unchanged, with no decoding; on a failed read, text keeps its previous
    // content.
    text.assign(bytes.begin(), bytes.end());
    return true;
}

bool readQuizSource(const std::string& path, QuizSource& quiz, Diagnostics& d)
{
    std::string text;
    // When the file cannot be read, parsing is skipped and quiz keeps its old content.
    return readSourceText(path, text, d) && parseQuizSource(text, path, quiz, d);
}

namespace {

// A TOML basic string: quotes, backslashes and control characters escaped, the rest UTF-8.
std::string quoted(const std::string& cp1252)
{
    // Converted before escaping, so the loop runs over UTF-8. Every byte of a multi-byte character
    // is 0x80 or more, so none can be mistaken for a quote or a backslash.
    const std::string utf8 = cp1252ToUtf8(cp1252);
    std::string out = "\"";
    for (char c : utf8) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the < 0x20 test, so
        // accented letters would be escaped byte by byte.
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '"')
            out += "\\\"";
        else if (c == '\\')
            out += "\\\\";
        else if (u < 0x20 || u == 0x7F) {
            // An escape is six characters, 0009 after the backslash and u for a tab, and needs one
            // more for the terminator.
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04X", u);
            out += esc;
        } else
            out += c;
    }
    return out + "\"";
}

// Paths are UTF-8 already; quoted() would convert them from code page 1252 once more and garble
// accented names. Backslashes are doubled, so a Windows path survives the trip through a TOML
// string.
std::string quotedPath(const std::string& utf8)
{
    std::string out = "\"";
    for (char c : utf8) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

// The order of writing matters: in TOML, a key that follows a [web] or [[question]] header belongs
// to that table, so all the quiz-wide keys must come first. enciphered and remember are written
// only when false, since their absence reads back as true.
std::string formatQuizSource(const QuizSource& quiz)
{
    std::ostringstream o;
    char colour[8];
    // Each channel gives exactly two digits, so the default 90, 95, 150 becomes "#5A5F96": seven
    // characters and the terminator, which fill the buffer.
    std::snprintf(colour, sizeof colour, "#%02X%02X%02X", quiz.colour[0], quiz.colour[1],
                  quiz.colour[2]);
    o << "title = " << quoted(quiz.title.bytes) << "\n";
    o << "author = " << quoted(quiz.author.bytes) << "\n";
    o << "explanation = " << quoted(quiz.explanation.bytes) << "\n";
    o << "kind = \"" << kindName(quiz.kind) << "\"\n";
    o << "slots = " << quiz.slots << "\n";
    o << "slot_labels = [" << quoted(quiz.slotLabel1.bytes) << ", " << quoted(quiz.slotLabel2.bytes)
      << "]\n";
    o << "hint_mode = \"" << hintModeName(quiz.hintMode) << "\"\n";
    o << "colour = \"" << colour << "\"\n";
    if (!quiz.enciphered)
        o << "enciphered = false\n";
    // TOML allows a comma after the last element of an array, so every code can be written the
    // same way.
    o << "rewards = [\n";
    for (const SourceText& r : quiz.rewards)
        o << "  " << quoted(r.bytes) << ",\n";
    o << "]\n";
    if (!quiz.webRemember)
        o << "\n[web]\nremember = false\n";
    const int hintTexts = hintTextsPerQuestion(quiz.hintMode);
    for (const QuizQuestion& q : quiz.questions) {
        o << "\n[[question]]\n";
        o << "text = " << quoted(q.text.bytes) << "\n";
        o << "answer = " << quoted(q.answer.bytes) << "\n";
        // A one-slot quiz must not get this line, because checkQuizSource would refuse it on
        // reading back.
        if (quiz.slots == 2 && q.secondAnswer.bytes != "-")
            o << "second_answer = " << quoted(q.secondAnswer.bytes) << "\n";
        // Hints are written even when empty if the mode carries them, and held back otherwise, as
        // a hint the mode does not carry is an error on reading.
        if (hintTexts >= 1)
            o << "hint = " << quoted(q.hint.bytes) << "\n";
        if (hintTexts == 2)
            o << "second_hint = " << quoted(q.secondHint.bytes) << "\n";
        if (q.picture.given())
            o << "picture = " << quotedPath(q.picture.path) << "\n";
        if (q.answerPicture.given())
            o << "answer_picture = " << quotedPath(q.answerPicture.path) << "\n";
        if (q.clip.given())
            o << "clip = " << quotedPath(q.clip.path) << "\n";
    }
    return o.str();
}
