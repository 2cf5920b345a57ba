#include "media/media_runtime_win.h"

// Call sites for the audio and video runtime, which comes with the media cells.
void prepareMediaRuntime() {}
void releaseMediaRuntime(HWND) {}
