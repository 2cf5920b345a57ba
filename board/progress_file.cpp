/*
 * Reads, checks and builds the progress file's bytes and derives its name. Reading is lenient: it
 * takes whatever lines it finds and gives empty ones after the end. checkProgressFile is strict
 * and reports the first problem it meets.
 */
#include "board/progress_file.h"

#include <cstring>

namespace {
constexpr unsigned char kCr = 13;
constexpr unsigned char kLf = 10;
}  // namespace

ProgressLine nextProgressLine(ProgressReader* reader)
{
    const unsigned char* view = reader->view;
    const std::uint32_t size = view != nullptr ? reader->size : 0;
    // A position past the end is pulled back to size, which yields an empty line.
    std::uint32_t pos = reader->position < size ? reader->position : size;
    const std::uint32_t start = pos;
    while (pos < size && view[pos] != kCr)
        ++pos;
    const ProgressLine line = {view != nullptr ? view + start : nullptr, pos - start};
    while (pos < size && view[pos] != kLf)
        ++pos;
    if (pos < size)
        ++pos;  // past the LF
    reader->position = pos;
    return line;
}

void readProgressLine(ProgressReader* reader, char* line)
{
    const ProgressLine whole = nextProgressLine(reader);
    const std::uint32_t kept =
        whole.length < kProgressLineMax ? whole.length : std::uint32_t{kProgressLineMax};
    if (kept > 0)
        std::memcpy(line, whole.text, kept);
    line[kept] = '\0';
}

ProgressCheck checkProgressFile(const unsigned char* file, std::uint32_t size, int fields)
{
    if (file == nullptr)
        size = 0;
    int lines = 0;
    std::uint32_t length = 0;
    for (std::uint32_t i = 0; i < size; ++i) {
        const unsigned char c = file[i];
        if (c == 0)
            return {kProgressZeroByte, lines + 1};
        if (c == kCr) {
            if (i + 1 >= size || file[i + 1] != kLf)
                return {kProgressLoneBreak, lines + 1};
            ++lines;
            length = 0;
            // The LF is consumed with its CR, so an LF met at the top of the loop has no CR before
            // it.
            ++i;  // past the LF
            continue;
        }
        if (c == kLf)
            return {kProgressLoneBreak, lines + 1};
        // A line of exactly 80 bytes passes; the 81st byte fails it.
        if (++length > kProgressLineMax)
            return {kProgressLongLine, lines + 1};
    }
    if (length > 0)
        return {kProgressUnended, lines + 1};
    // The count is compared last, so a malformed file is reported as such whatever its number of
    // lines.
    return {lines == fields ? kProgressFits : kProgressOtherQuiz, lines};
}

void appendProgressLine(std::string* file, const char* text)
{
    appendProgressLine(file, text, std::strlen(text));
}

void appendProgressLine(std::string* file, const char* text, std::size_t length)
{
    if (length > 0)
        file->append(text, length);
    file->push_back(static_cast<char>(kCr));
    file->push_back(static_cast<char>(kLf));
}

void keepFileNamePart(char* path)
{
    const char* slash = std::strrchr(path, '\\');
    // Source and target overlap, hence memmove; the extra byte carries the terminator along.
    if (slash != nullptr)
        std::memmove(path, slash + 1, std::strlen(slash + 1) + 1);
}

void toProgressFileName(char* name, std::size_t bufferSize)
{
    const std::size_t length = std::strlen(name);
    if (length >= 3) {
        // The terminator stays in place: "quiz.exe" becomes "quiz.txt".
        std::memcpy(name + length - 3, "txt", 3);
        return;
    }
    // The 5 bytes are ".txt" and its terminator; a name without room for them stays unchanged.
    if (length + 5 <= bufferSize)
        std::memcpy(name + length, ".txt", 5);
}
