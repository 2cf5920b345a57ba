// Fuzzes the picture check with arbitrary files, as zibel build, check and html read a picture
// that a source names: whatever the bytes claim, the check must answer without a crash, a read
// outside the file or an allocation beyond its limit, on the line that names the picture. A
// picture it accepts is stored as the executable and the web page store it, and restored as the
// player and the page's core restore it, byte for byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "authoring/package/quiz_assembly.h"
#include "authoring/source/picture_check.h"
#include "authoring/source/quiz_media.h"
#include "media/picture_bytes.h"

namespace {

// Pictures of more than 64 KiB decoded (128 x 128 pixels) are refused here, and the seeds are at
// most 16 x 11: a larger picture, which a header of a few bytes can claim, only takes longer
// through the same decoding, up to seconds for each input.
constexpr std::uint64_t kFuzzDecodeLimit = std::uint64_t{1} << 16;

QuizSource source()
{
    QuizSource quiz;
    quiz.file = "quiz.toml";
    quiz.folder = ".";
    return quiz;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setPictureDecodeLimit(kFuzzDecodeLimit);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const QuizSource quiz = source();
    static const MediaRef ref{"picture", 7};
    const std::vector<unsigned char> file(data, data + size);
    Diagnostics d;
    checkQuizPicture(file, checkPicture(file), quiz, ref, 1, "picture", d);
    for (const Diagnostic& m : d.all())
        if (m.file != quiz.file || m.line != ref.line || m.text.empty())
            std::abort();
    if (d.hasErrors())
        return 0;
    bool exchanged = false;
    std::vector<unsigned char> stored = storedPicture(file, &exchanged);
    if (exchanged)
        exchangeNibbles(stored.data(), stored.data(), stored.size());  // in place, as the page
    if (stored != file)
        std::abort();
    return 0;
}
