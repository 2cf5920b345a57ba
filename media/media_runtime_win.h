#pragma once
#include <windows.h>

// Loads the control-hosting library and starts COM, for the audio and video kinds only.
void prepareMediaRuntime();
// Destroys the main window, stops COM and unloads the library, for the audio and video kinds only.
void releaseMediaRuntime(HWND mainWindow);
