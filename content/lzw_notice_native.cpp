#include "content/lzw.h"

// The native build has no user to tell; the result code carries the failure.
void showLzwOutOfMemoryNotice() {}
