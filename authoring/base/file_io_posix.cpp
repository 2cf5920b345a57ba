// The POSIX half of the tool's file handling: opening for reading, and all-or-nothing writing
// through mkstemp beside the target and rename.
#include "authoring/base/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "authoring/base/file_io_system.h"

std::FILE* openForReading(const std::string& path)
{
    return std::fopen(path.c_str(), "rb");
}

void binaryStandardOutput() {}

bool writeFileAtomically(const std::string& path, const std::vector<unsigned char>& bytes,
                         std::string& error)
{
    struct stat existing;
    // A stat that fails for whatever reason counts as no existing file; an unreachable folder then
    // shows up when mkstemp fails.
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) {
        error = "Cannot write '" + path + "': it is a folder.";
        return false;
    }
    // Beside the target because rename cannot move a file from one file system to another.
    std::string temporary = folderOfPath(path, "/") + "/.zibel-XXXXXX";
    // mkstemp puts the chosen name over the X's, so it needs a writable buffer ending in NUL.
    std::vector<char> name(temporary.begin(), temporary.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        error = "Cannot write '" + path + "': " + errorReason(errno) + ".";
        return false;
    }
    temporary = name.data();
    // mkstemp makes the file private; give it the target's bits, or the usual ones for a new file.
    mode_t mode = 0666;
    if (exists) {
        mode = existing.st_mode & 07777;
    } else {
        // The mask can only be read by setting it, so it is put back at once. A mask of 022 turns
        // 0666 into 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    // Holds the first failure. Each later step but close is skipped once it is set, so rename only
    // sees a complete file.
    int err = 0;
    std::size_t done = 0;
    while (err == 0 && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno != EINTR)
                err = errno;
        } else {
            // write may take fewer bytes than asked for; the loop goes on from there.
            done += static_cast<std::size_t>(n);
        }
    }
    if (err == 0 && ::fchmod(fd, mode) != 0)
        err = errno;
    // Before the rename, so that the target's name does not come to stand for data not yet on
    // disk.
    if (err == 0 && ::fsync(fd) != 0)
        err = errno;
    if (::close(fd) != 0 && err == 0)
        err = errno;
    if (err == 0 && ::rename(temporary.c_str(), path.c_str()) != 0)
        err = errno;
    if (err != 0) {
        ::unlink(temporary.c_str());
        error = "Cannot write '" + path + "': " + errorReason(err) + ".";
        return false;
    }
    return true;
}
