/*
 * Packs a quiz's blocks, pictures and clips into one web page: webQuizData writes them as JSON,
 * and webPageBytes sets that between two fixed halves of the page. The kind, the title and the
 * load check go through readBlocks, each reading the blocks afresh into a state of its own.
 * checkWebQuiz only reports to the diagnostics and leaves the page unchanged; the functions that
 * build the page do not call it, so a caller who wants the reports must.
 */
#include "authoring/html/web_page.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "authoring/base/cp1252.h"
#include "authoring/html/base64.h"
#include "authoring/source/quiz_media.h"
#include "content/quiz_reader.h"
#include "media/clip_file.h"
#include "web_assets.h"

namespace {

const char* clipFormat(const std::vector<unsigned char>& clip)
{
    return clipExtension(clip.data(), clip.size());
}

// Appends two members, each with a leading comma, so the JSON object must already hold one. The
// flag is 1 when storedPicture reports an exchange.
void addPicture(std::string& json, const char* bytesKey, const char* flagKey,
                const std::vector<unsigned char>& picture)
{
    bool exchanged = false;
    const std::vector<unsigned char> stored = storedPicture(picture, &exchanged);
    json += std::string(",\"") + bytesKey + "\":\"" + base64(stored) + "\",\"" + flagKey +
            "\":" + (exchanged ? "1" : "0");
}

LoadOutcome readBlocks(const WebQuiz& page, QuizState& state)
{
    return readQuiz(&state, {page.builtIn.data(), static_cast<int>(page.builtIn.size())},
                    {page.blocks.package.data(), static_cast<int>(page.blocks.package.size())},
                    {page.blocks.rewards.data(), static_cast<int>(page.blocks.rewards.size())},
                    nullptr, nullptr);
}

// The blocks must read in the page as they read in the player.
void checkBlocksLoad(const WebQuiz& page, const std::string& file, Diagnostics& d)
{
    QuizState state;
    const LoadOutcome outcome = readBlocks(page, state);
    if (outcome != kLoadOk)
        d.error(file, 0,
                std::string("the quiz does not read back as the player reads it: ") +
                    loadOutcomeMessage(outcome));
}

// Clips still unplayable here were kept so (--keep-unplayable): each cell says so in the page.
void warnUnplayableClips(const WebQuiz& page, const QuizSource* source, const std::string& file,
                         Diagnostics& d)
{
    for (std::size_t i = 0; i < page.media.size(); ++i) {
        const std::vector<unsigned char>& clip = page.media[i].clip;
        if (clip.empty() || !browserCannotPlay(clip))
            continue;
        const ClipPlace place = clipPlace(source, file, i);
        d.warning(place.file, place.line,
                  fieldPrefix(static_cast<int>(i) + 1, "clip") + place.name + " is " +
                      clipExtension(clip.data(), clip.size()) +
                      ", which browsers do not play: the page keeps it as it is, and its cell "
                      "says that the browser cannot play it (WAV and MP3 play in every browser)");
    }
}

}  // namespace

bool webPageAvailable()
{
    return kWebPageBuilt;
}

ClipPlace clipPlace(const QuizSource* source, const std::string& file, std::size_t i)
{
    ClipPlace place{file, 0, "the clip"};
    if (source != nullptr && i < source->questions.size()) {
        place.file = source->file;
        place.line = source->questions[i].clip.line;
        place.name = source->questions[i].clip.path;
    }
    return place;
}

bool isMp4Clip(const std::vector<unsigned char>& clip)
{
    // The size test comes first because the comparison reads bytes 4 to 7.
    return clip.size() >= 8 && std::memcmp(clip.data() + 4, "ftyp", 4) == 0;
}

const char* clipMimeType(const std::vector<unsigned char>& clip)
{
    if (isMp4Clip(clip))
        return "video/mp4";
    const char* format = clipFormat(clip);
    if (std::strcmp(format, "WAV") == 0)
        return "audio/wav";
    if (std::strcmp(format, "MP3") == 0)
        return "audio/mpeg";
    if (std::strcmp(format, "MID") == 0)
        return "audio/midi";
    if (std::strcmp(format, "AVI") == 0)
        return "video/x-msvideo";
    if (std::strcmp(format, "WMV") == 0)
        return "video/x-ms-wmv";
    // Every format not named above ends here, an unrecognised one included.
    return "video/mpeg";
}

bool browserCannotPlay(const std::vector<unsigned char>& clip)
{
    // MP4 is ruled out before the format name is asked for, as in clipMimeType. A format other
    // than WAV or MP3 counts as unplayable, so callers here test for an empty clip first.
    if (isMp4Clip(clip))
        return false;
    const char* format = clipFormat(clip);
    return std::strcmp(format, "WAV") != 0 && std::strcmp(format, "MP3") != 0;
}

// Gives -1 when the blocks do not load; makeClipsPlayable then takes the audio path, as it does
// for each kind but 3.
int webQuizKind(const WebQuiz& quiz)
{
    QuizState state;
    return readBlocks(quiz, state) == kLoadOk ? state.kind : -1;
}

std::string webQuizTitle(const WebQuiz& quiz)
{
    QuizState state;
    return readBlocks(quiz, state) == kLoadOk ? cp1252ToUtf8(state.title) : "";
}

// Depends on the package and rewards alone: changing the media, the progress name or the built-in
// data keeps the identity.
std::string webQuizIdentity(const QuizBlocks& blocks)
{
    // FNV-1a, 64 bits, over both blocks with their sizes between them.
    std::uint64_t h = 14695981039346656037ull;
    auto add = [&h](unsigned char b) {
        h ^= b;
        h *= 1099511628211ull;
    };
    for (const std::vector<unsigned char>* block : {&blocks.package, &blocks.rewards}) {
        // Each size goes in ahead of its block, low byte first, so 300 adds 44, 1, 0, 0. Without
        // the sizes, {1, 2} with {3} would hash the same as {1} with {2, 3}.
        for (int shift = 0; shift < 32; shift += 8)
            add(static_cast<unsigned char>(block->size() >> shift));
        for (unsigned char b : *block)
            add(b);
    }
    // Sixteen hex digits, zero-padded, and the terminating null.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

void checkWebQuiz(const WebQuiz& page, const QuizSource* source, const std::string& file,
                  Diagnostics& d)
{
    checkBlocksLoad(page, file, d);
    // Errors that d held before this call also hold the warnings back.
    if (!d.hasErrors())
        warnUnplayableClips(page, source, file, d);
}

std::string webQuizData(const WebQuiz& quiz)
{
    // Only base64 and digits go into the data block, so nothing in it can end the block early.
    std::string json = "{\"id\":\"" + webQuizIdentity(quiz.blocks) + "\",\"progress\":\"" +
                       base64(std::vector<unsigned char>(quiz.progressName.begin(), quiz.progressName.end())) + "\",\"builtIn\":\"" + base64(quiz.builtIn) +
                       "\",\"package\":\"" + base64(quiz.blocks.package) + "\",\"codes\":\"" +
                       base64(quiz.blocks.rewards) + "\",\"remember\":" +
                       (quiz.remember ? "1" : "0") +
                       (quiz.scorm.empty() ? "" : ",\"scorm\":\"" + quiz.scorm + "\"") +
                       ",\"media\":{";
    // An index test could not place the commas, since questions without media are skipped: if only
    // questions 2 and 5 have some, 2 goes without a comma and 5 gets one.
    bool first = true;
    for (std::size_t i = 0; i < quiz.media.size(); ++i) {
        const QuestionMedia& m = quiz.media[i];
        if (m.picture.empty() && m.answerPicture.empty() && m.clip.empty())
            continue;
        // The key is the question number from 1. The constant "q" member comes first so that
        // whichever members follow can start with a comma.
        json += (first ? "\"" : ",\"") + std::to_string(i + 1) + "\":{\"q\":1";
        first = false;
        if (!m.picture.empty())
            addPicture(json, "p", "pn", m.picture);
        if (!m.answerPicture.empty())
            addPicture(json, "a", "an", m.answerPicture);
        // "u" is written only for a clip browsers do not play, and is absent otherwise rather than
        // 0.
        if (!m.clip.empty())
            json += ",\"c\":\"" + base64(m.clip) + "\",\"ct\":\"" + clipMimeType(m.clip) + "\"" +
                    (browserCannotPlay(m.clip) ? ",\"u\":1" : "");
        json += "}";
    }
    json += "}}";
    return json;
}

std::vector<unsigned char> webPageBytes(const WebQuiz& quiz)
{
    // The halves are appended by explicit length, so they need no terminating null.
    std::string page(reinterpret_cast<const char*>(kWebPageBefore), kWebPageBeforeSize);
    page += webQuizData(quiz);
    page.append(reinterpret_cast<const char*>(kWebPageAfter), kWebPageAfterSize);
    return std::vector<unsigned char>(page.begin(), page.end());
}
