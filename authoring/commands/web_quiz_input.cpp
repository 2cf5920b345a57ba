/*
 * Fills a WebQuiz from either kind of quiz file, then runs the same two steps on it: clip
 * conversion and the page's checks. Errors gather in d, and its state decides whether the next
 * step runs and what is returned.
 */
#include "authoring/commands/web_quiz_input.h"

#include <filesystem>

#include "authoring/commands/quiz_paths.h"
#include "authoring/exe/quiz_executable.h"
#include "authoring/html/clip_conversion.h"
#include "authoring/package/quiz_assembly.h"
#include "zibel_settings.h"

bool readWebQuiz(const std::string& sourcePath, bool plain, bool keepUnplayable,
                 const std::string& output, WebQuiz& page, Diagnostics& d)
{
    if (!webPageAvailable()) {
        d.error(sourcePath, 0,
                "this zibel was built without the web page's core (emcc was not found); install "
                "Debian's emscripten package and build again");
        return false;
    }
    page.builtIn.assign(kBuiltInBlock, kBuiltInBlock + kBuiltInBlockSize);
    // stem drops the folder and the last extension: an output of "out/capitales.html" gives
    // "capitales.txt".
    page.progressName = std::filesystem::u8path(output).stem().u8string() + ".txt";
    // Filled for a source alone; for a built quiz the steps below get null in its place.
    QuizSource quiz;
    const bool fromSource = isQuizSource(sourcePath);
    if (fromSource) {
        assembleQuiz(sourcePath, plain, quiz, page.media, page.blocks, d);
        page.remember = quiz.webRemember;
    } else {
        LoadedQuiz loaded;
        std::string why;
        if (!readQuizFile(sourcePath, loaded, why))
            d.error(sourcePath, 0, why);
        page.blocks = loaded.blocks;
        page.media = loaded.media;
    }
    if (!d.hasErrors())
        makeClipsPlayable(page, fromSource ? &quiz : nullptr, sourcePath, keepUnplayable, d);
    // Comes after the conversion, so that the clips are checked as the page will hold them.
    if (!d.hasErrors())
        checkWebQuiz(page, fromSource ? &quiz : nullptr, sourcePath, d);
    return !d.hasErrors();
}
