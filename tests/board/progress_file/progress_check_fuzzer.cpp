// Checks arbitrary bytes as the web page does with a progress file the pupil picks, for a board of
// as many answer fields as the first byte says. No read past the file; a refusal names a line the
// file has; a refusal for the count of lines is the only one another board size can lift; and an
// accepted file has exactly one line per field, each within the field's limit and free of bytes
// 0, CR and LF, which the reader gives back uncut and the writer turns back into the same bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "board/progress_file.h"

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

// Reads the lines of an accepted file of `fields` lines and writes them out again.
void checkAccepted(const unsigned char* view, std::uint32_t size, int fields)
{
    ProgressReader whole{view, size, 0};
    ProgressReader cut{view, size, 0};
    std::vector<std::string> lines;
    std::string rewritten;
    for (int n = 0; n < fields; ++n) {
        const ProgressLine line = nextProgressLine(&whole);
        require(line.length <= kProgressLineMax);
        const std::string text(reinterpret_cast<const char*>(line.text), line.length);
        require(text.find_first_of(std::string("\0\r\n", 3)) == std::string::npos);
        char shown[kProgressLineMax + 1];
        readProgressLine(&cut, shown);
        require(text == shown);
        lines.push_back(text);
        appendProgressLine(&rewritten, shown);
    }
    require(whole.position == size && cut.position == size);
    require(rewritten.size() == size &&
            (size == 0 || std::memcmp(rewritten.data(), view, size) == 0));

    const auto* again = reinterpret_cast<const unsigned char*>(rewritten.data());
    const ProgressCheck recheck =
        checkProgressFile(again, static_cast<std::uint32_t>(rewritten.size()), fields);
    require(recheck.problem == kProgressFits && recheck.line == fields);
    ProgressReader reader{again, static_cast<std::uint32_t>(rewritten.size()), 0};
    for (const std::string& text : lines) {
        char shown[kProgressLineMax + 1];
        readProgressLine(&reader, shown);
        require(text == shown);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const int fields = data[0];
    const auto length = static_cast<std::uint32_t>(size - 1);
    // A copy of exactly the file's bytes, so that ASan sees any read past them.
    unsigned char* view = length > 0 ? static_cast<unsigned char*>(std::malloc(length)) : nullptr;
    if (length > 0)
        std::memcpy(view, data + 1, length);

    int lineEnds = 0;
    for (std::uint32_t i = 0; i < length; ++i)
        lineEnds += view[i] == '\n' ? 1 : 0;

    const ProgressCheck check = checkProgressFile(view, length, fields);
    switch (check.problem) {
    case kProgressFits:
        require(check.line == fields);
        checkAccepted(view, length, fields);
        break;
    case kProgressOtherQuiz: {
        require(check.line != fields && check.line >= 0 && check.line <= lineEnds);
        const ProgressCheck fitting = checkProgressFile(view, length, check.line);
        require(fitting.problem == kProgressFits && fitting.line == check.line);
        checkAccepted(view, length, check.line);
        break;
    }
    case kProgressZeroByte:
    case kProgressLongLine:
    case kProgressLoneBreak:
    case kProgressUnended: {
        require(check.line >= 1 && check.line <= lineEnds + 1);
        // The file itself is at fault, whatever the board.
        const ProgressCheck other = checkProgressFile(view, length, fields + 1);
        require(other.problem == check.problem && other.line == check.line);
        break;
    }
    default: require(false);
    }
    std::free(view);
    return 0;
}
