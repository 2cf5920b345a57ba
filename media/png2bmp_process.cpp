#include "media/png2bmp_process.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

// Under AddressSanitizer its own allocator stays in charge of every block, and checks them.
#if defined(__SANITIZE_ADDRESS__)
#define PNG2BMP_OWN_ALLOCATOR 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PNG2BMP_OWN_ALLOCATOR 0
#endif
#endif
#ifndef PNG2BMP_OWN_ALLOCATOR
#define PNG2BMP_OWN_ALLOCATOR 1
#endif

namespace {

#if PNG2BMP_OWN_ALLOCATOR
// Large blocks: their own mappings, found again by address when they are freed.
constexpr size_t kHugePage = size_t(2) << 20;
constexpr size_t kPage = 4096;

struct Mapping {
    void* start;
    size_t length;
};
// A process of this kind holds two or three large blocks at a time; beyond this many, a block
// comes from malloc like a small one. The programs that link this are single-threaded.
Mapping mappings[16];

// Maps `size` bytes starting on a 2 MB boundary and advises huge pages for them. The mapping is
// the block's length rounded to 4 KB, not to 2 MB: its tail past the last 2 MB boundary stays in
// small pages, so the resident set is no larger than with malloc.
void* mapLarge(size_t size)
{
    Mapping* slot = nullptr;
    for (Mapping& m : mappings)
        if (!m.start) {
            slot = &m;
            break;
        }
    if (!slot || size > SIZE_MAX - 2 * kHugePage)
        return nullptr;
    size_t length = (size + kPage - 1) / kPage * kPage;
    void* raw = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    uintptr_t from = reinterpret_cast<uintptr_t>(raw);
    uintptr_t start = (from + kHugePage - 1) & ~uintptr_t(kHugePage - 1);
    if (start > from)
        munmap(raw, start - from);
    munmap(reinterpret_cast<void*>(start + length), from + kHugePage - start);
    void* block = reinterpret_cast<void*>(start);
    madvise(block, length, MADV_HUGEPAGE);  // a hint: without it the block still works
    *slot = {block, length};
    return block;
}

bool unmapLarge(void* block)
{
    for (Mapping& m : mappings)
        if (m.start == block) {
            munmap(m.start, m.length);
            m = {};
            return true;
        }
    return false;
}
#endif

bool writeAll(int fd, iovec* parts, int count)
{
    while (count > 0) {
        ssize_t done = writev(fd, parts, count);
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (done == 0) {  // no progress and no reason: do not spin
            errno = EIO;
            return false;
        }
        size_t left = size_t(done);
        while (count > 0 && left >= parts->iov_len) {
            left -= parts->iov_len;
            ++parts;
            --count;
        }
        if (count > 0) {
            parts->iov_base = static_cast<uint8_t*>(parts->iov_base) + left;
            parts->iov_len -= left;
        }
    }
    return true;
}

bool cannotWrite(const char* program, const char* path, int error)
{
    const char* reason = std::strerror(error);
    std::fprintf(stderr, "%s: cannot write %s: %s\n", program, path,
                 reason != nullptr ? reason : "no reason given");
    return false;
}

}  // namespace

#if PNG2BMP_OWN_ALLOCATOR
// Every other form of new and delete (arrays, nothrow) ends in these.
void* operator new(size_t size)
{
    void* block = size >= kHugePage ? mapLarge(size) : nullptr;
    if (!block)
        block = std::malloc(size ? size : 1);
    if (!block)
        throw std::bad_alloc();
    return block;
}

void operator delete(void* block) noexcept
{
    if (block && !unmapLarge(block))
        std::free(block);
}

void operator delete(void* block, size_t) noexcept
{
    operator delete(block);
}
#endif

bool mapInputFile(const char* path, const uint8_t** data, size_t* size)
{
    int fd = open(path, O_RDONLY);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0) {
        std::perror(path);
        if (fd >= 0)
            close(fd);
        return false;
    }
    *data = nullptr;
    *size = size_t(st.st_size);
    if (*size > 0) {
        void* mapped = mmap(nullptr, *size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapped == MAP_FAILED) {
            std::perror(path);
            close(fd);
            return false;
        }
        *data = static_cast<const uint8_t*>(mapped);
    }
    close(fd);
    return true;
}

bool writeBmpFile(const char* program, const char* path, const uint8_t* info, size_t infoSize,
                  const uint8_t* bits, size_t bitsSize)
{
    uint8_t header[14] = {'B', 'M'};
    uint32_t offset = uint32_t(14 + infoSize);
    uint32_t total = uint32_t(offset + bitsSize);
    for (int i = 0; i < 4; ++i) {
        header[2 + i] = uint8_t(total >> (8 * i));
        header[10 + i] = uint8_t(offset >> (8 * i));
    }
    iovec parts[3] = {{header, sizeof header},
                      {const_cast<uint8_t*>(info), infoSize},
                      {const_cast<uint8_t*>(bits), bitsSize}};

    struct stat st;
    if (stat(path, &st) == 0 && !S_ISREG(st.st_mode)) {
        int fd = open(path, O_WRONLY | O_TRUNC);
        bool written = fd >= 0 && writeAll(fd, parts, 3);
        int error = errno;
        if (fd >= 0 && close(fd) != 0 && written) {
            written = false;
            error = errno;
        }
        return written || cannotWrite(program, path, error);
    }

    // The temporary name carries the process id, so that two runs writing the same file do not
    // share one, and O_EXCL keeps an existing file of that name from being overwritten.
    std::string temporary = std::string(path) + "." + std::to_string(getpid()) + ".tmp";
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0)
        return cannotWrite(program, path, errno);
    bool written = writeAll(fd, parts, 3);
    int error = errno;
    if (close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && rename(temporary.c_str(), path) == 0)
        return true;
    if (written)
        error = errno;
    unlink(temporary.c_str());
    return cannotWrite(program, path, error);
}
