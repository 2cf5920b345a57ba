// The player's entry point: start, run the loop, shut down. The command line and the show command
// are not used; everything comes from the executable's own resources.
#include <windows.h>

#include "app/main_window_win.h"
#include "app/startup_win.h"
#include "content/package_loader_win.h"
#include "media/media_runtime_win.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    if (!registerMainWindowClass(instance))
        return 0;
    createSharedObjects();
    loadPackage(quizState);  // whatever it reports, the windows show what the record holds
    prepareMediaRuntime();
    HWND mainWindow = createMainWindow(instance, quizState);
    createPanes(instance, mainWindow, quizState);
    showPlayer(mainWindow);
    const int exitCode = runMessageLoop();
    shutdownPlayer(mainWindow);
    return exitCode;
}
