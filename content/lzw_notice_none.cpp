#include "content/lzw.h"

// Programs without the player's windows have no user to tell; the result code carries the failure.
void showLzwOutOfMemoryNotice() {}
