#include "board/progress_file.h"

#include <cstring>

namespace {
constexpr unsigned char kCr = 13;
constexpr unsigned char kLf = 10;
}  // namespace

void readProgressLine(ProgressReader* reader, char* line)
{
    const unsigned char* view = reader->view;
    const std::uint32_t size = view != nullptr ? reader->size : 0;
    std::uint32_t pos = reader->position;
    int copied = 0;
    while (pos < size && view[pos] != kCr && copied < kProgressLineMax)
        line[copied++] = static_cast<char>(view[pos++]);
    while (pos < size && view[pos] != kCr)  // the rest of an over-long line
        ++pos;
    while (pos < size && view[pos] != kLf)
        ++pos;
    if (pos < size)
        ++pos;  // past the LF
    else
        pos = size;  // at the end; stays there
    line[copied] = '\0';
    reader->position = pos;
}

void appendProgressLine(std::string* file, const char* text)
{
    file->append(text);
    file->push_back(static_cast<char>(kCr));
    file->push_back(static_cast<char>(kLf));
}

void keepFileNamePart(char* path)
{
    const char* slash = std::strrchr(path, '\\');
    if (slash != nullptr)
        std::memmove(path, slash + 1, std::strlen(slash + 1) + 1);
}

void toProgressFileName(char* name, std::size_t bufferSize)
{
    const std::size_t length = std::strlen(name);
    if (length >= 3) {
        std::memcpy(name + length - 3, "txt", 3);
        return;
    }
    if (length + 5 <= bufferSize)
        std::memcpy(name + length, ".txt", 5);
}
