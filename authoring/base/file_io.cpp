// Whole-file reading, standard output, and the parts of all-or-nothing writing that do not depend
// on the system.
#include "authoring/base/file_io.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "authoring/base/file_io_system.h"

namespace {

// Files larger than this are not quiz material and would only exhaust memory.
constexpr std::size_t kLargestFile = std::size_t{1} << 30;

}  // namespace

std::string errorReason(int err)
{
    const char* given = std::strerror(err);
    std::string text = given != nullptr ? given : "error " + std::to_string(err);
    // Lower case because the reason follows a colon inside a sentence. The cast matters, as
    // tolower is undefined for negative char values.
    if (!text.empty())
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

std::string folderOfPath(const std::string& path, const char* separators)
{
    const std::size_t slash = path.find_last_of(separators);
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    // When the separators include ':', "C:quiz.toml" gives "C:.", the current folder of that
    // drive.
    if (path[slash] == ':')
        return path.substr(0, slash + 1) + ".";
    return path.substr(0, slash);
}

bool readWholeFile(const std::string& path, std::vector<unsigned char>& bytes, std::string& error)
{
    bytes.clear();
    std::FILE* file = openForReading(path);
    if (!file) {
        error = "Cannot open '" + path + "': " + errorReason(errno) + ".";
        return false;
    }
    unsigned char chunk[65536];
    bool failed = false;
    int err = 0;
    for (;;) {
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, file);
        // fread returns 0 both at the end of the file and on an error, and only ferror tells them
        // apart. A short but non-zero read is kept and the loop goes on.
        if (got == 0) {
            if (std::ferror(file)) {
                failed = true;
                // Saved now, because the fclose below may change errno.
                err = errno;
            }
            break;
        }
        // Tested before the chunk is added, so bytes never grows past the limit; a file of exactly
        // 1 GB still passes.
        if (bytes.size() + got > kLargestFile) {
            std::fclose(file);
            bytes.clear();
            error = "Cannot read '" + path + "': it is larger than 1 GB.";
            return false;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    std::fclose(file);
    if (failed) {
        bytes.clear();
        // err may be 0, since standard C does not require fread to set errno; the general wording
        // then stands in.
        error = "Cannot read '" + path +
                "': " + (err ? errorReason(err) : std::string("read error")) + ".";
        return false;
    }
    return true;
}

bool writeStandardOutput(const std::vector<unsigned char>& bytes)
{
    binaryStandardOutput();
    // An empty vector may have a null data(), so the write is skipped, but the flush still decides
    // the result.
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size())
        return false;
    // fwrite may only have filled the buffer, so a full disk can first show up here.
    return std::fflush(stdout) == 0;
}
