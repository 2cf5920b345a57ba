/*
 * Stands in for the C allocation functions: each wrapper passes its request to glibc's `__libc_`
 * function and, while counting is on, adds or subtracts the block's usable size. Start zeroes both
 * totals and stop returns the peak. Aligned requests all pass through `memalign`, so each is
 * counted once.
 */
#include "bench/heap_counter.h"

#include <malloc.h>

#include <cerrno>
#include <cstring>

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace {

// One thread; blocks allocated before start and freed inside the span make `inUse` go below 0,
// which is why it is signed.
bool counting = false;
long long inUse = 0;
long long peak = 0;

void added(void* p)
{
    if (counting && p) {
        inUse += (long long)malloc_usable_size(p);
        if (inUse > peak)
            peak = inUse;
    }
}
// Must run before the block is released, because malloc_usable_size needs a live block.
void removing(void* p)
{
    if (counting && p)
        inUse -= (long long)malloc_usable_size(p);
}

}  // namespace

void heapCounterStart()
{
    inUse = peak = 0;
    counting = true;
}

size_t heapCounterStop()
{
    counting = false;
    return size_t(peak);
}

extern "C" {
void* malloc(size_t n)
{
    void* p = __libc_malloc(n);
    added(p);
    return p;
}
void* calloc(size_t n, size_t size)
{
    void* p = __libc_calloc(n, size);
    added(p);
    return p;
}
void* realloc(void* old, size_t n)
{
    removing(old);
    void* p = __libc_realloc(old, n);
    // A failed realloc leaves the old block alive, so its size is added back. With `n` 0 a null
    // result means glibc freed it.
    added(p ? p : n ? old : nullptr);
    return p;
}
void free(void* p)
{
    removing(p);
    __libc_free(p);
}
void* memalign(size_t alignment, size_t n)
{
    void* p = __libc_memalign(alignment, n);
    added(p);
    return p;
}
void* aligned_alloc(size_t alignment, size_t n)
{
    return memalign(alignment, n);
}
int posix_memalign(void** out, size_t alignment, size_t n)
{
    void* p = memalign(alignment, n);
    if (!p)
        return ENOMEM;
    *out = p;
    return 0;
}
}
