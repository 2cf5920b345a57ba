#pragma once
#include <windows.h>

// AtlAxAttachControl of "atl.dll": hosts an ActiveX control inside a window.
using AttachControlFunction = HRESULT(WINAPI*)(IUnknown* control, HWND host, IUnknown** container);

// Loads the control-hosting library and starts COM, for the audio and video kinds only.
void prepareMediaRuntime();
// Destroys the main window, stops COM and unloads the library, for the audio and video kinds only.
void releaseMediaRuntime(HWND mainWindow);
// The hosting function, or null when the library did not load or lacks it.
AttachControlFunction mediaAttachControl();
