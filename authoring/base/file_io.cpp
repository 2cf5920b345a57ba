// Whole-file reading and all-or-nothing writing.
#include "authoring/base/file_io.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Files larger than this are not quiz material and would only exhaust memory.
constexpr std::size_t kLargestFile = std::size_t{1} << 30;

std::string reason(int err)
{
    const char* given = std::strerror(err);
    std::string text = given != nullptr ? given : "error " + std::to_string(err);
    if (!text.empty())
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

std::string directoryOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of(
#ifdef _WIN32
        "/\\:"
#else
        "/"
#endif
    );
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
#ifdef _WIN32
    if (path[slash] == ':')
        return path.substr(0, slash + 1) + ".";
#endif
    return path.substr(0, slash);
}

}  // namespace

bool readWholeFile(const std::string& path, std::vector<unsigned char>& bytes, std::string& error)
{
    bytes.clear();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = "Cannot open '" + path + "': " + reason(errno) + ".";
        return false;
    }
    unsigned char chunk[65536];
    bool failed = false;
    int err = 0;
    for (;;) {
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, file);
        if (got == 0) {
            if (std::ferror(file)) {
                failed = true;
                err = errno;
            }
            break;
        }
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
        error =
            "Cannot read '" + path + "': " + (err ? reason(err) : std::string("read error")) + ".";
        return false;
    }
    return true;
}

#ifdef _WIN32

bool writeFileAtomically(const std::string& path, const std::vector<unsigned char>& bytes,
                         std::string& error)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        error = "Cannot write '" + path + "': it is a folder.";
        return false;
    }
    char temporary[MAX_PATH];
    if (GetTempFileNameA(directoryOf(path).c_str(), "zib", 0, temporary) == 0) {
        error = "Cannot write '" + path + "': no temporary file can be made in its folder.";
        return false;
    }
    HANDLE file = CreateFileA(temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    bool ok = file != INVALID_HANDLE_VALUE;
    std::size_t done = 0;
    while (ok && done < bytes.size()) {
        const DWORD part = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 24));
        DWORD written = 0;
        ok = WriteFile(file, bytes.data() + done, part, &written, nullptr) && written == part;
        done += written;
    }
    if (file != INVALID_HANDLE_VALUE) {
        ok = FlushFileBuffers(file) && ok;
        ok = CloseHandle(file) && ok;
    }
    if (!ok) {
        DeleteFileA(temporary);
        error =
            "Cannot write '" + path + "': writing its temporary copy failed (is the disk full?).";
        return false;
    }
    if (!MoveFileExA(temporary, path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileA(temporary);
        error =
            "Cannot write '" + path + "': it cannot be replaced (is it open in another program?).";
        return false;
    }
    return true;
}

#else

bool writeFileAtomically(const std::string& path, const std::vector<unsigned char>& bytes,
                         std::string& error)
{
    struct stat existing;
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) {
        error = "Cannot write '" + path + "': it is a folder.";
        return false;
    }
    std::string temporary = directoryOf(path) + "/.zibel-XXXXXX";
    std::vector<char> name(temporary.begin(), temporary.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        error = "Cannot write '" + path + "': " + reason(errno) + ".";
        return false;
    }
    temporary = name.data();
    // mkstemp makes the file private; give it the target's bits, or the usual ones for a new file.
    mode_t mode = 0666;
    if (exists) {
        mode = existing.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    int err = 0;
    std::size_t done = 0;
    while (err == 0 && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno != EINTR)
                err = errno;
        } else {
            done += static_cast<std::size_t>(n);
        }
    }
    if (err == 0 && ::fchmod(fd, mode) != 0)
        err = errno;
    if (err == 0 && ::fsync(fd) != 0)
        err = errno;
    if (::close(fd) != 0 && err == 0)
        err = errno;
    if (err == 0 && ::rename(temporary.c_str(), path.c_str()) != 0)
        err = errno;
    if (err != 0) {
        ::unlink(temporary.c_str());
        error = "Cannot write '" + path + "': " + reason(err) + ".";
        return false;
    }
    return true;
}

#endif
