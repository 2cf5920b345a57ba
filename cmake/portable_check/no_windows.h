// Force-included first into every file of the portable-core check (zibel_core_portable_check in
// the root CMakeLists.txt). The shim folder's windows.h stops the compile of a file that includes
// <windows.h>; this header also marks the real windows.h as read already, so a copy reached by a
// path that passes the shim declares nothing, and any Win32 name in the file fails to compile.
#pragma once

#define _WINDOWS_
#define _INC_WINDOWS
