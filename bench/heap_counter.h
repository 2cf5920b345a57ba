#pragma once
#include <cstddef>

// Counts the heap in use between start and stop, through malloc, calloc, realloc and free
// defined in this program over glibc's own (C++ new and delete go through them). Returns the
// highest number of bytes in use at once (usable sizes) in that span.
void heapCounterStart();
size_t heapCounterStop();
