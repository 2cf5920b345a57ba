/*
 * Keeps one quiz in memory as a draft and works on it through functions that take pointers and
 * sizes. A draft comes from a starter, a zip, an exe or single files; an edit parses quiz.toml,
 * changes the parsed quiz and writes the text back, while checks and exports assemble the draft
 * afresh. Texts, JSON and finished files go into one shared output buffer, which the caller must
 * read through studio_output and studio_output_size before the next call that fills it. Messages
 * gather apart, in lastDiagnostics, until studio_diagnostics turns them into JSON.
 */
#include "authoring/wasm/studio_core.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "authoring/base/cp1252.h"
#include "authoring/base/diagnostics.h"
#include "authoring/exe/quiz_executable.h"
#include "authoring/html/web_page.h"
#include "authoring/package/quiz_assembly.h"
#include "authoring/package/quiz_build.h"
#include "authoring/package/quiz_extraction.h"
#include "authoring/source/answer_check.h"
#include "authoring/source/picture_check.h"
#include "authoring/source/quiz_source.h"
#include "authoring/source/starter_quiz.h"
#include "authoring/source/text_fit.h"
#include "authoring/package/zip_archive.h"
#include "content/package_format.h"
#include "judge/status_colour.h"
#include "judge/verdict.h"
#include "zibel_settings.h"

namespace {

using Bytes = std::vector<unsigned char>;

const char kSourceName[] = "quiz.toml";

// The draft: the files of one quiz folder, by name.
std::map<std::string, Bytes> files;
// The checks of the draft's pictures by name, each dropped when its file changes: decoding every
// picture again after each keystroke would take seconds in a large quiz.
std::map<std::string, PictureCheck> pictureChecks;
// Empty until studio_set_player accepts one; studio_export_exe returns 2 while it is empty.
std::vector<unsigned char> player;
// A call that gives nothing leaves the earlier contents here, so look at the return code before
// reading it.
std::vector<unsigned char> output;
// Reset by studio_draft, studio_check, studio_set_player, the preview and the exe and web exports.
// The edits and the zip export use a Diagnostics of their own and leave this one alone.
Diagnostics lastDiagnostics;

// Copies, so the caller may free its block after the call. The bytes need no closing zero; a null
// pointer or a size of 0 or less gives an empty text.
std::string text(const char* bytes, int size)
{
    return bytes != nullptr && size > 0 ? std::string(bytes, static_cast<std::size_t>(size))
                                        : std::string();
}

void give(const std::string& s)
{
    output.assign(s.begin(), s.end());
}

void give(Bytes bytes)
{
    output = std::move(bytes);
}

// A JSON string of UTF-8 text.
std::string json(const std::string& utf8)
{
    std::string out = "\"";
    for (const char c : utf8) {
        // Bytes from 0x80 up are parts of UTF-8 characters and pass through unchanged; as signed
        // char they would compare below 0x20 and be escaped.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string json(const SourceText& t)
{
    return json(cp1252ToUtf8(t.bytes));
}

// False only when the draft has no quiz.toml; an empty one gives true and an empty text.
bool sourceText(std::string& out)
{
    const auto it = files.find(kSourceName);
    if (it == files.end())
        return false;
    out.assign(it->second.begin(), it->second.end());
    return true;
}

// A media path as the draft names its files: "./a.png" and "images/../a.png" are "a.png".
std::string draftName(const std::string& path)
{
    return std::filesystem::path(path).lexically_normal().generic_string();
}

// Media files come from the draft, by the name that the source gives them.
bool readDraftFile(const std::string& path, Bytes& bytes, std::string& why)
{
    const auto it = files.find(draftName(path));
    if (it == files.end()) {
        why = path + " is not among the quiz's files";
        return false;
    }
    bytes = it->second;
    return true;
}

// The key is the normalised name, so "./a.png" and "a.png" share one check. A known name is
// answered without looking at the bytes, so whatever changes a draft file must also drop its
// entry.
PictureCheck checkDraftPicture(const std::string& path, const Bytes& bytes)
{
    const std::string name = draftName(path);
    const auto known = pictureChecks.find(name);
    if (known != pictureChecks.end())
        return known->second;
    const PictureCheck check = checkPicture(bytes);
    pictureChecks[name] = check;
    return check;
}

// The draft assembled as `zibel build` assembles a source: false when it has errors.
bool assemble(QuizSource& quiz, std::vector<QuestionMedia>& media, QuizBlocks& blocks,
              Diagnostics& d)
{
    std::string source;
    if (!sourceText(source)) {
        d.error(kSourceName, 0, "the quiz has no quiz.toml");
        return false;
    }
    assembleQuizText(source, kSourceName, {readDraftFile, checkDraftPicture}, false, quiz, media,
                     blocks, d);
    // Errors that d held before the call count too, so callers pass one that is new or just reset.
    return !d.hasErrors();
}

// False only without a quiz.toml. A source with errors still returns true and leaves them in d;
// validToml, where given, tells whether the text could be read as TOML at all.
bool parseDraft(QuizSource& quiz, Diagnostics& d, bool* validToml = nullptr)
{
    std::string source;
    if (!sourceText(source))
        return false;
    parseQuizSource(source, kSourceName, quiz, d);
    // A text that is not TOML is known by its single message, so this depends on the opening words
    // of that message.
    if (validToml != nullptr)
        *validToml = !(d.all().size() == 1 && d.all()[0].text.rfind("not valid TOML", 0) == 0);
    return true;
}

// Replaces the whole text with one formatted from the quiz, so the quiz must come from a parse
// that could read the source. The picture checks stay, since no picture changes.
void writeDraft(const QuizSource& quiz)
{
    const std::string source = formatQuizSource(quiz);
    files[kSourceName] = Bytes(source.begin(), source.end());
}

// The question number and field are given apart, next to the whole message, so a caller can place
// it without parsing it.
std::string diagnosticsJson(const Diagnostics& d)
{
    std::string list;
    int errors = 0, warnings = 0;
    for (const Diagnostic& x : d.all()) {
        (x.isError ? errors : warnings) += 1;
        int question = 0;
        std::string field;
        splitFieldPrefix(x.text, question, field);
        list += std::string(list.empty() ? "" : ",") + "{\"error\":" +
                (x.isError ? "true" : "false") + ",\"line\":" + std::to_string(x.line) +
                ",\"question\":" + std::to_string(question) + ",\"field\":" + json(field) +
                ",\"text\":" + json(x.text) + "}";
    }
    return "{\"errors\":" + std::to_string(errors) + ",\"warnings\":" + std::to_string(warnings) +
           ",\"list\":[" + list + "]}";
}

// A UTF-8 value into a source text, as the source reader takes it.
bool toSourceText(const std::string& utf8, SourceText& t)
{
    std::string bytes, why;
    // On failure t keeps its bytes and the reason goes to the output, where the caller of
    // studio_edit finds it with code 2.
    if (!utf8ToCp1252(utf8, &bytes, &why)) {
        give(why);
        return false;
    }
    t.bytes = bytes;
    return true;
}

// last is the highest valid number, not a count. The name must match exactly; -1 means that none
// does.
int choiceIndex(const std::string& name, const char* (*nameOf)(int), int last)
{
    for (int i = 0; i <= last; ++i)
        if (name == nameOf(i))
            return i;
    return -1;
}

bool parseColour(const std::string& value, std::array<unsigned char, 3>& colour)
{
    if (value.size() != 7 || value[0] != '#')
        return false;
    for (int i = 0; i < 3; ++i) {
        char* end = nullptr;
        const std::string pair = value.substr(1 + 2 * i, 2);
        const long v = std::strtol(pair.c_str(), &end, 16);
        // Both characters must be used up: "1G" stops after one and is refused. "#1E90FF" gives
        // 30, 144 and 255. Parts before a bad pair are already stored, but studio_edit does not
        // write the quiz back on a failure.
        if (end != pair.c_str() + 2)
            return false;
        colour[i] = static_cast<unsigned char>(v);
    }
    return true;
}

// 0 set, 1 no such field or index, 2 a value the field cannot hold.
int setHeaderField(QuizSource& quiz, const std::string& key, const std::string& value)
{
    // texts and textKeys go in step, the same index standing for the same field, so a new field
    // needs an entry in both and a higher loop limit.
    SourceText* texts[] = {&quiz.title, &quiz.author, &quiz.explanation, &quiz.slotLabel1,
                           &quiz.slotLabel2};
    const char* textKeys[] = {"title", "author", "explanation", "slot_label_1", "slot_label_2"};
    for (int i = 0; i < 5; ++i)
        if (key == textKeys[i])
            return toSourceText(value, *texts[i]) ? 0 : 2;
    if (key == "kind" || key == "hint_mode") {
        const bool kind = key == "kind";
        const int v = choiceIndex(value, kind ? kindName : hintModeName,
                                  kind ? kLastKind : kLastHintMode);
        if (v < 0) {
            give("no " + key + " is called " + value);
            return 2;
        }
        (kind ? quiz.kind : quiz.hintMode) = v;
        return 0;
    }
    if (key == "slots") {
        if (value != "1" && value != "2") {
            give("a quiz has 1 or 2 slots");
            return 2;
        }
        quiz.slots = value == "1" ? 1 : 2;
        return 0;
    }
    if (key == "colour") {
        if (!parseColour(value, quiz.colour)) {
            give("a colour is written #RRGGBB");
            return 2;
        }
        return 0;
    }
    // Only the exact word "false" turns the setting off; an empty value turns it on.
    if (key == "enciphered" || key == "remember") {
        (key == "enciphered" ? quiz.enciphered : quiz.webRemember) = value != "false";
        return 0;
    }
    return 1;
}

// Returns the same codes as setHeaderField. The tables hold pointers to members, so they serve
// whichever question q is.
int setQuestionField(QuizQuestion& q, const std::string& key, const std::string& value)
{
    const struct {
        const char* key;
        SourceText QuizQuestion::*text;
    } texts[] = {{"text", &QuizQuestion::text},
                 {"answer", &QuizQuestion::answer},
                 {"second_answer", &QuizQuestion::secondAnswer},
                 {"hint", &QuizQuestion::hint},
                 {"second_hint", &QuizQuestion::secondHint}};
    for (const auto& t : texts)
        if (key == t.key)
            return toSourceText(value, q.*t.text) ? 0 : 2;
    const struct {
        const char* key;
        MediaRef QuizQuestion::*media;
    } media[] = {{"picture", &QuizQuestion::picture},
                 {"answer_picture", &QuizQuestion::answerPicture},
                 {"clip", &QuizQuestion::clip}};
    // The path is stored whether or not the draft has such a file; a missing one comes to light in
    // readDraftFile, when the draft is assembled.
    for (const auto& m : media)
        if (key == m.key) {
            (q.*m.media).path = value;
            return 0;
        }
    return 1;
}

// The folder of the archive whose quiz.toml is the quiz: "" for the top, else "folder/".
int sourceFolder(const std::vector<ZipFile>& entries, std::string& folder)
{
    // The result is 0 with folder set, 100 when no entry is called quiz.toml, or 101 when there is
    // no telling which one is meant.
    bool found = false;
    for (const ZipFile& f : entries) {
        const std::size_t slash = f.name.rfind('/');
        const std::string base = slash == std::string::npos ? f.name : f.name.substr(slash + 1);
        if (base != kSourceName)
            continue;
        // The closing slash is kept: "quiz/quiz.toml" gives "quiz/", which "quiz2/a.png" does not
        // start with when studio_open_zip compares names.
        const std::string here = slash == std::string::npos ? "" : f.name.substr(0, slash + 1);
        if (found && here != folder) {
            // The one at the top wins over those of sub-folders; two elsewhere are ambiguous.
            if (here.empty() || folder.empty()) {
                folder = "";
                continue;
            }
            return 101;
        }
        folder = here;
        found = true;
    }
    return found ? 0 : 100;
}

}  // namespace

// Memory for what a caller passes in, released with studio_free. It asks for at least one byte
// because malloc(0) may return null, which would look like a failed allocation.
STUDIO_EXPORT void* studio_alloc(int size)
{
    return std::malloc(size > 0 ? static_cast<std::size_t>(size) : 1);
}

STUDIO_EXPORT void studio_free(void* block)
{
    std::free(block);
}

// The pointer belongs to the output buffer: it holds until the next call that fills the buffer and
// must not go to studio_free. It may be null when the size is 0.
STUDIO_EXPORT const unsigned char* studio_output()
{
    return output.data();
}

STUDIO_EXPORT int studio_output_size()
{
    return static_cast<int>(output.size());
}

// Names are listed in the order of their numbers, so a kind's place in the list, counted from 0,
// is the number that studio_new takes.
STUDIO_EXPORT void studio_facts()
{
    std::string kinds, modes;
    for (int k = 0; k <= kLastKind; ++k)
        kinds += std::string(k ? "," : "") + json(kindName(k));
    for (int m = 0; m <= kLastHintMode; ++m)
        modes += std::string(m ? "," : "") + "{\"name\":" + json(hintModeName(m)) +
                 ",\"hint_texts\":" + std::to_string(hintTextsPerQuestion(m)) + "}";
    give("{\"kinds\":[" + kinds + "],\"hint_modes\":[" + modes +
         "],\"max_questions\":" + std::to_string(kMaxQuestions) +
         ",\"max_text\":" + std::to_string(kMaxTextLength) + ",\"picture_box\":260" +
         ",\"max_files\":" + std::to_string(kZipMaxEntries) +
         ",\"max_bytes\":" + std::to_string(kZipMaxUnpackedBytes) + "}");
}

// Both maps are emptied together: a check left behind would be returned for a later picture of the
// same name.
STUDIO_EXPORT void studio_files_clear()
{
    files.clear();
    pictureChecks.clear();
}

// Adds or replaces a file. The name must already have the form that draftName gives, since media
// paths are looked up in that form: a file put as "./a.png" would not be found. Without bytes the
// file is kept as an empty one, not removed.
STUDIO_EXPORT void studio_file_put(const char* name, int nameSize, const unsigned char* bytes,
                                   int size)
{
    const std::string n = text(name, nameSize);
    files[n] = bytes != nullptr && size > 0 ? Bytes(bytes, bytes + size) : Bytes();
    pictureChecks.erase(n);
}

STUDIO_EXPORT void studio_file_remove(const char* name, int nameSize)
{
    files.erase(text(name, nameSize));
    pictureChecks.erase(text(name, nameSize));
}

// Gives a copy of the file, or returns 1 and leaves the output as it was.
STUDIO_EXPORT int studio_file_get(const char* name, int nameSize)
{
    const auto it = files.find(text(name, nameSize));
    if (it == files.end())
        return 1;
    give(it->second);
    return 0;
}

// The order is that of the map, by the bytes of the names, so quiz.toml need not come first.
STUDIO_EXPORT void studio_files()
{
    std::string list;
    for (const auto& [name, bytes] : files)
        list += std::string(list.empty() ? "" : ",") + "{\"name\":" + json(name) +
                ",\"size\":" + std::to_string(bytes.size()) + "}";
    give("[" + list + "]");
}

// Returns 0, a readZip code with its entry text in the output, or 100 or 101 from sourceFolder
// with an empty output. The draft is cleared only after both steps succeed, so a refused archive
// leaves the current quiz alone.
STUDIO_EXPORT int studio_open_zip(const unsigned char* bytes, int size)
{
    std::vector<ZipFile> entries;
    std::string entry;
    const ZipResult result =
        readZip(bytes, size > 0 ? static_cast<std::size_t>(size) : 0, entries, &entry);
    if (result != kZipOk) {
        give(entry);
        return result;
    }
    std::string folder;
    if (const int found = sourceFolder(entries, folder); found != 0) {
        give("");
        return found;
    }
    studio_files_clear();
    // Files outside the quiz's folder are left out and the others lose its prefix: with "quiz/",
    // "quiz/images/a.png" becomes "images/a.png". An empty folder matches each name and removes
    // nothing.
    for (ZipFile& f : entries)
        if (f.name.compare(0, folder.size(), folder) == 0)
            files[f.name.substr(folder.size())] = std::move(f.bytes);
    return 0;
}

// Returns 2 when the reward codes are what is lacking and 1 for another failure, with the reason
// in the output. As with a zip, the draft changes only on success.
STUDIO_EXPORT int studio_open_exe(const unsigned char* bytes, int size, const char* exeName,
                                  int exeNameSize)
{
    std::vector<ExtractedFile> extracted;
    std::string why;
    const Bytes exe(bytes, bytes + (size > 0 ? size : 0));
    const ExtractionResult result =
        extractQuiz(exe, text(exeName, exeNameSize), false, extracted, why);
    if (result != kExtractionOk) {
        give(why);
        return result == kExtractionNoRewardCodes ? 2 : 1;
    }
    studio_files_clear();
    for (ExtractedFile& f : extracted)
        files[f.name] = std::move(f.bytes);
    return 0;
}

// A kind outside 0 to kLastKind falls back to kKindText. The draft that was open is dropped
// without asking.
STUDIO_EXPORT void studio_new(int kind)
{
    studio_files_clear();
    for (StarterFile& f : starterQuiz(kind >= 0 && kind <= kLastKind ? kind : kKindText))
        files[f.path] = std::move(f.bytes);
}

// Returns 1 only without a quiz.toml. A source with errors still gives what the parse put in the
// quiz, and its messages wait in lastDiagnostics.
STUDIO_EXPORT int studio_draft()
{
    QuizSource quiz;
    lastDiagnostics = Diagnostics();
    if (!parseDraft(quiz, lastDiagnostics))
        return 1;
    std::string rewards, questions;
    for (const SourceText& r : quiz.rewards)
        rewards += std::string(rewards.empty() ? "" : ",") + json(r);
    for (const QuizQuestion& q : quiz.questions)
        questions += std::string(questions.empty() ? "" : ",") + "{\"text\":" + json(q.text) +
                     ",\"answer\":" + json(q.answer) + ",\"second_answer\":" +
                     json(q.secondAnswer) + ",\"hint\":" + json(q.hint) +
                     ",\"second_hint\":" + json(q.secondHint) + ",\"picture\":" +
                     json(q.picture.path) + ",\"answer_picture\":" + json(q.answerPicture.path) +
                     ",\"clip\":" + json(q.clip.path) + ",\"line\":" + std::to_string(q.line) +
                     "}";
    // Seven characters and the closing zero. Two digits for each part give the form that
    // parseColour reads: 30, 144, 255 becomes "#1E90FF".
    char colour[8];
    std::snprintf(colour, sizeof colour, "#%02X%02X%02X", quiz.colour[0], quiz.colour[1],
                  quiz.colour[2]);
    give("{\"kind\":" + json(kindName(quiz.kind)) + ",\"title\":" + json(quiz.title) +
         ",\"author\":" + json(quiz.author) + ",\"explanation\":" + json(quiz.explanation) +
         ",\"slots\":" + std::to_string(quiz.slots) + ",\"slot_labels\":[" +
         json(quiz.slotLabel1) + "," + json(quiz.slotLabel2) + "],\"hint_mode\":" +
         json(hintModeName(quiz.hintMode)) + ",\"colour\":" + json(colour) +
         ",\"enciphered\":" + (quiz.enciphered ? "true" : "false") +
         ",\"remember\":" + (quiz.webRemember ? "true" : "false") + ",\"rewards\":[" + rewards +
         "],\"questions\":[" + questions + "]}");
    return 0;
}

// Index 0 means the header and 1 up a question, except for the key "reward", where it numbers the
// codes from 1. Returns 0 when written, 1 for no quiz.toml, field or index, 2 for a value that
// does not fit, with the reason in the output, and 3 for a source that is not TOML.
STUDIO_EXPORT int studio_edit(const char* key, int keySize, int index, const char* value,
                              int valueSize)
{
    QuizSource quiz;
    Diagnostics d;
    bool valid = false;
    if (!parseDraft(quiz, d, &valid))
        return 1;
    // Writing back here would replace the author's text with the little that was parsed, so the
    // edit is refused and the text stays.
    if (!valid)
        return 3;
    const std::string k = text(key, keySize), v = text(value, valueSize);
    int result = 1;
    if (k == "reward") {
        const std::size_t n = quiz.rewards.size();
        // One place past the end is allowed, for adding a code. With three codes, a text at 4
        // appends, an empty value at 3 removes the last, and an empty value at 1 blanks that code
        // but keeps it, so the later ones keep their numbers.
        if (index >= 1 && static_cast<std::size_t>(index) <= n + 1) {
            SourceText t;
            result = toSourceText(v, t) ? 0 : 2;
            if (result == 0 && static_cast<std::size_t>(index) == n + 1 && !v.empty())
                quiz.rewards.push_back(t);
            else if (result == 0 && static_cast<std::size_t>(index) == n && v.empty())
                quiz.rewards.pop_back();
            else if (result == 0 && static_cast<std::size_t>(index) <= n)
                quiz.rewards[index - 1] = t;
        }
    } else if (index == 0) {
        result = setHeaderField(quiz, k, v);
    } else if (index >= 1 && static_cast<std::size_t>(index) <= quiz.questions.size()) {
        result = setQuestionField(quiz.questions[index - 1], k, v);
    }
    // The change was made to a parsed copy, so after code 1 or 2 quiz.toml is still as it was.
    if (result == 0)
        writeDraft(quiz);
    return result;
}

// Positions count from 1, and to matters only for "move". Returns 1, with the draft unchanged, for
// a source that cannot be parsed, an unknown operation, a position out of range, or an addition to
// a quiz that already has kMaxQuestions.
STUDIO_EXPORT int studio_question(const char* op, int opSize, int index, int to)
{
    QuizSource quiz;
    Diagnostics d;
    bool valid = false;
    if (!parseDraft(quiz, d, &valid) || !valid)
        return 1;
    std::vector<QuizQuestion>& qs = quiz.questions;
    const int count = static_cast<int>(qs.size());
    const std::string o = text(op, opSize);
    // Position count + 1 is allowed here and appends the empty question.
    if (o == "insert" && index >= 1 && index <= count + 1 && count < kMaxQuestions) {
        qs.insert(qs.begin() + (index - 1), QuizQuestion());
    } else if (o == "remove" && index >= 1 && index <= count) {
        qs.erase(qs.begin() + (index - 1));
    } else if (o == "duplicate" && index >= 1 && index <= count && count < kMaxQuestions) {
        const QuizQuestion copy = qs[index - 1];
        // The copy lands right after its original: duplicating 2 in A B C gives A B B C.
        qs.insert(qs.begin() + index, copy);
    } else if (o == "move" && index >= 1 && index <= count && to >= 1 && to <= count) {
        const QuizQuestion moved = qs[index - 1];
        qs.erase(qs.begin() + (index - 1));
        // to is the place after the move: for 2 to 4 in A B C D, erasing B leaves A C D, and
        // inserting at offset 3 gives A C D B.
        qs.insert(qs.begin() + (to - 1), moved);
    } else {
        return 1;
    }
    writeDraft(quiz);
    return 0;
}

// Gives the typical slips for each accepted answer, with their verdicts; the messages need a call
// to studio_diagnostics, which overwrites that list. The return value tells only whether the draft
// assembled, so errors added by the later checks do not change it.
STUDIO_EXPORT int studio_check()
{
    lastDiagnostics = Diagnostics();
    QuizSource quiz;
    std::vector<QuestionMedia> media;
    QuizBlocks blocks;
    const bool builds = assemble(quiz, media, blocks, lastDiagnostics);
    std::string slips;
    // The questions may have been read even though assembling failed, for instance over a picture,
    // so the answers and text widths are checked all the same.
    if (!quiz.questions.empty()) {
        checkAnswers(quiz, lastDiagnostics);
        checkTextFit(quiz, lastDiagnostics);
        for (const CheckedAnswer& a : acceptedAnswers(quiz)) {
            if (a.text.bytes.empty())
                continue;
            std::string list;
            for (const Slip& s : typicalSlips(a.text.bytes))
                list += std::string(list.empty() ? "" : ",") + "{\"name\":" + json(s.name) +
                        ",\"typed\":" + json(cp1252ToUtf8(s.typed)) +
                        ",\"verdict\":" + json(cp1252ToUtf8(s.verdict)) + "}";
            slips += std::string(slips.empty() ? "" : ",") +
                     "{\"question\":" + std::to_string(a.question) + ",\"field\":" +
                     json(a.field) + ",\"answer\":" + json(a.text) + ",\"slips\":[" + list + "]}";
        }
    }
    // The page check needs finished blocks and media, so it waits for a draft that assembled
    // without errors.
    if (builds) {
        WebQuiz page;
        page.builtIn.assign(kBuiltInBlock, kBuiltInBlock + kBuiltInBlockSize);
        page.blocks = blocks;
        page.media = media;
        checkWebQuiz(page, &quiz, kSourceName, lastDiagnostics);
    }
    give("[" + slips + "]");
    return builds ? 0 : 1;
}

// Runs both texts through the same conversion and gives the verdict with its colour; fill is an
// empty string when the verdict has none.
STUDIO_EXPORT void studio_judge(const char* accepted, int acceptedSize, const char* typed,
                                int typedSize)
{
    // As the player's fields hold text: a character that code page 1252 lacks becomes "?".
    auto field = [](const std::string& utf8) {
        std::string out, why;
        // The character by character pass is needed only when the whole text does not convert.
        if (!utf8ToCp1252(utf8, &out, &why)) {
            out.clear();
            for (std::size_t i = 0; i < utf8.size(); ++i) {
                const auto c = static_cast<unsigned char>(utf8[i]);
                // Continuation bytes were already taken with their lead byte, so they must not add
                // a "?" of their own.
                if ((c & 0xC0) == 0x80)
                    continue;
                // The lead byte tells the length. In "a→b" the arrow starts with 0xE2, so three
                // bytes are tried together, and the result is "a?b".
                std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
                std::string one, ignored;
                out += utf8ToCp1252(utf8.substr(i, n), &one, &ignored) ? one : "?";
            }
        }
        return out;
    };
    const Verdict v = judgeVerdict(field(text(accepted, acceptedSize)).c_str(),
                                   field(text(typed, typedSize)).c_str());
    const char* word = verdictText(v);
    const StatusFill fill = statusFillFor(word);
    std::string colour;
    if (fill != kStatusFillNone) {
        // Red is in the lowest byte of this number and blue in the third, so 0x0000FF is written
        // "#FF0000".
        const unsigned long bgr = statusFillColour(fill);
        char hex[8];
        std::snprintf(hex, sizeof hex, "#%02lX%02lX%02lX", bgr & 0xFF, bgr >> 8 & 0xFF,
                      bgr >> 16 & 0xFF);
        colour = hex;
    }
    give("{\"verdict\":" + json(cp1252ToUtf8(word)) + ",\"fill\":" + json(colour) + "}");
}

STUDIO_EXPORT void studio_diagnostics()
{
    give(diagnosticsJson(lastDiagnostics));
}

// The player is replaced only once acceptPlayer agrees; after a refusal an earlier one stays in
// use and lastDiagnostics holds the messages.
STUDIO_EXPORT int studio_set_player(const unsigned char* bytes, int size)
{
    lastDiagnostics = Diagnostics();
    Bytes given(bytes, bytes + (size > 0 ? size : 0));
    if (!acceptPlayer(given, "zibel-player.exe", lastDiagnostics))
        return 1;
    player = std::move(given);
    return 0;
}

// Returns 2 when no player has been set and 1 when the quiz has errors or the exe cannot be
// written; the output then keeps its earlier contents.
STUDIO_EXPORT int studio_export_exe()
{
    lastDiagnostics = Diagnostics();
    if (player.empty())
        return 2;
    QuizSource quiz;
    std::vector<QuestionMedia> media;
    QuizBlocks blocks;
    Bytes exe;
    // The order matters: || stops at a failed assemble, so no exe is written from incomplete
    // blocks.
    if (!assemble(quiz, media, blocks, lastDiagnostics) ||
        !writeQuizExecutable(player, "zibel-player.exe", quiz, blocks, media, "quiz.exe", exe,
                             lastDiagnostics))
        return 1;
    warnWhenLarge(exe, "quiz.exe", lastDiagnostics);
    give(std::move(exe));
    return 0;
}

namespace {

// Shared by the page export and the preview, so both refuse the same drafts. Unlike in
// studio_check, errors from checkWebQuiz count in the result here.
bool webQuiz(const std::string& name, WebQuiz& page)
{
    lastDiagnostics = Diagnostics();
    QuizSource quiz;
    page.builtIn.assign(kBuiltInBlock, kBuiltInBlock + kBuiltInBlockSize);
    page.progressName = name + ".txt";
    if (!assemble(quiz, page.media, page.blocks, lastDiagnostics))
        return false;
    // Can be set only now, because assemble is what fills quiz from the source.
    page.remember = quiz.webRemember;
    checkWebQuiz(page, &quiz, kSourceName, lastDiagnostics);
    return !lastDiagnostics.hasErrors();
}

}  // namespace

// name is used only for the page's progress name: "capitales" gives "capitales.txt". After code 1
// the reasons are in lastDiagnostics.
STUDIO_EXPORT int studio_export_html(const char* name, int nameSize)
{
    WebQuiz page;
    if (!webQuiz(text(name, nameSize), page))
        return 1;
    give(webPageBytes(page));
    return 0;
}

STUDIO_EXPORT int studio_preview(const char* name, int nameSize)
{
    WebQuiz page;
    if (!webQuiz(text(name, nameSize), page))
        return 1;
    // The page has the media files already; the block would carry them again in base64.
    page.media.clear();
    give(webQuizData(page));
    return 0;
}

// Packs quiz.toml as it stands, even with errors in it, and the media files that the parsed
// questions name. Other files of the draft are left out.
STUDIO_EXPORT int studio_export_zip()
{
    QuizSource quiz;
    Diagnostics d;
    if (!parseDraft(quiz, d))
        return 1;
    std::vector<ZipFile> entries;
    entries.push_back({kSourceName, files[kSourceName]});
    for (const QuizQuestion& q : quiz.questions)
        for (const MediaRef* m : {&q.picture, &q.answerPicture, &q.clip}) {
            const auto it = files.find(draftName(m->path));
            // A media file that the draft lacks is skipped, not treated as a failure, so
            // unfinished work can still be saved.
            if (!m->given() || it == files.end())
                continue;
            // Several questions may share a picture, and "./a.png" and "a.png" lead to the same
            // draft file; comparing draft names keeps it to one entry.
            bool listed = false;
            for (const ZipFile& e : entries)
                listed = listed || e.name == it->first;
            if (!listed)
                entries.push_back({it->first, it->second});
        }
    Bytes zip;
    if (!writeZip(entries, zip))
        return 1;
    give(std::move(zip));
    return 0;
}
