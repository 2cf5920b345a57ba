/*
 * Loads atl.dll and starts COM for audio and video quizzes, lends out the library's hosting
 * function, and undoes it all at the end. Preparation and release both test the quiz kind, so it
 * must stay unchanged between them.
 */
#include "media/media_runtime_win.h"

#include <ole2.h>

#include "content/quiz_state.h"

namespace {

struct MediaRuntime {
    HMODULE atlModule;
    AttachControlFunction attachControl;
    bool comStarted;
};

MediaRuntime runtime;

bool hasMedia()
{
    return quizState != nullptr && (quizState->kind == kKindAudio || quizState->kind == kKindVideo);
}

}  // namespace

void prepareMediaRuntime()
{
    if (!hasMedia())
        return;
    // Without the library COM stays off, and the first cell's player fails with its message.
    runtime.atlModule = LoadLibraryA("atl.dll");
    if (runtime.atlModule == nullptr)
        return;
    runtime.attachControl = reinterpret_cast<AttachControlFunction>(
        reinterpret_cast<void*>(GetProcAddress(runtime.atlModule, "AtlAxAttachControl")));
    // S_FALSE, meaning COM already runs on this thread, also counts and needs its own
    // CoUninitialize.
    runtime.comStarted = SUCCEEDED(CoInitialize(nullptr));
}

void releaseMediaRuntime(HWND mainWindow)
{
    if (!hasMedia())
        return;
    // Windows go first, since players are released with them and need COM still running.
    DestroyWindow(mainWindow);
    if (runtime.comStarted)
        CoUninitialize();
    if (runtime.atlModule != nullptr)
        FreeLibrary(runtime.atlModule);
    // Clears the hosting pointer, which would otherwise point into the unloaded library.
    runtime = MediaRuntime{};
}

AttachControlFunction mediaAttachControl()
{
    return runtime.attachControl;
}
