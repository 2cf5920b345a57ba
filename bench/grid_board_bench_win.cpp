// Time to a picture quiz's board being ready, and the part of it spent decoding and fitting the
// pictures. This program is the player with a timed start: `zibel build --player` makes a quiz
// of it (bench/grid_board_bench.sh does, with a 96-question quiz whose pictures it generates).
//
// One run does what the player's entry point does up to an idle message loop: the record, the
// package, the main window, the header panel and the board (every grid cell, its pictures, its
// restored answers and their verdicts), the windows shown and every pending message handled. Then
// it closes the windows and releases the record without saving, and the next run starts afresh.
//
// Processor time is the process's user plus kernel time (GetProcessTimes); under Wine the
// wineserver's and the X server's share of window creation is not in it, so the wall time
// (QueryPerformanceCounter) is reported beside it. The time inside loadPicture, the one call that
// decodes and fits a picture (the grid's question pictures and the judge's answer pictures), is
// measured in place: the link wraps loadPicture (ld --wrap) so that each call is timed.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/main_window_win.h"
#include "app/startup_win.h"
#include "content/package_loader_win.h"
#include "media/media_runtime_win.h"

namespace {

double processorSeconds()
{
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    auto seconds = [](const FILETIME& t) {
        return double((ULONGLONG(t.dwHighDateTime) << 32) | t.dwLowDateTime) * 1e-7;
    };
    return seconds(kernel) + seconds(user);
}

double wallSeconds()
{
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return double(now.QuadPart) / double(frequency.QuadPart);
}

struct Times {
    double processor = 0;
    double wall = 0;
};

Times pictureTime;  // inside loadPicture, summed over the run
int pictureCalls = 0;

void handlePendingMessages()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT)
            continue;
        if (boardHandle != nullptr && IsDialogMessageA(boardHandle, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

struct Run {
    Times total;
    Times pictures;
    int calls;
    int questions;
};

Run runOnce(HINSTANCE instance)
{
    pictureTime = Times{};
    pictureCalls = 0;
    const double processor0 = processorSeconds(), wall0 = wallSeconds();
    createSharedObjects();
    loadPackage(quizState);
    prepareMediaRuntime();
    HWND mainWindow = createMainWindow(instance, quizState);
    createPanes(instance, mainWindow, quizState);
    showPlayer(mainWindow);
    handlePendingMessages();
    Run run;
    run.total.processor = processorSeconds() - processor0;
    run.total.wall = wallSeconds() - wall0;
    run.pictures = pictureTime;
    run.calls = pictureCalls;
    run.questions = quizState->questionCount;

    DestroyWindow(mainWindow);
    handlePendingMessages();
    shutdownPlayer(mainWindow);
    return run;
}

struct Spread {
    double median, low, high;
};

Spread spread(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {median, values.front(), values.back()};
}

void printRow(const char* what, const std::vector<double>& values, const char* unit, double scale)
{
    const Spread s = spread(values);
    std::printf("%-44s %9.1f %9.1f %9.1f %s\n", what, s.median * scale, s.low * scale,
                s.high * scale, unit);
}

}  // namespace

// The wrapped picture loader: the real one, timed.
extern "C" HBITMAP __real__Z11loadPictureP11HINSTANCE__iii(HINSTANCE, int, int, int);
extern "C" HBITMAP __wrap__Z11loadPictureP11HINSTANCE__iii(HINSTANCE module, int id, int width,
                                                           int height)
{
    const double processor0 = processorSeconds(), wall0 = wallSeconds();
    HBITMAP bitmap = __real__Z11loadPictureP11HINSTANCE__iii(module, id, width, height);
    pictureTime.processor += processorSeconds() - processor0;
    pictureTime.wall += wallSeconds() - wall0;
    ++pictureCalls;
    return bitmap;
}

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    HINSTANCE instance = GetModuleHandleA(nullptr);
    if (!registerMainWindowClass(instance))
        return 1;

    // The processor clock's step, which bounds how finely each loadPicture call is measured.
    const double first = processorSeconds(), started = wallSeconds();
    double step = 0;
    while (step == 0 && wallSeconds() - started < 2)
        step = processorSeconds() - first;

    std::vector<double> totalProcessor, totalWall, pictureProcessor, pictureWall, otherProcessor,
        otherWall, otherShare, otherShareWall;
    int calls = 0, questions = 0;
    runOnce(instance);  // warms the caches and the system's decoder
    for (int k = 0; k < runs; ++k) {
        const Run run = runOnce(instance);
        totalProcessor.push_back(run.total.processor);
        totalWall.push_back(run.total.wall);
        pictureProcessor.push_back(run.pictures.processor);
        pictureWall.push_back(run.pictures.wall);
        otherProcessor.push_back(run.total.processor - run.pictures.processor);
        otherWall.push_back(run.total.wall - run.pictures.wall);
        otherShare.push_back((run.total.processor - run.pictures.processor) / run.total.processor);
        otherShareWall.push_back((run.total.wall - run.pictures.wall) / run.total.wall);
        calls = run.calls;
        questions = run.questions;
    }

    std::printf("board of %d questions, %d loadPicture calls a run, %d runs after one warm-up;\n"
                "processor clock step %.1f ms\n\n",
                questions, calls, runs, step * 1e3);
    std::printf("%-44s %9s %9s %9s\n", "", "median", "min", "max");
    printRow("board ready, processor time", totalProcessor, "ms", 1e3);
    printRow("  of which decoding and fitting pictures", pictureProcessor, "ms", 1e3);
    printRow("  everything else", otherProcessor, "ms", 1e3);
    printRow("  everything else, share of the total", otherShare, "%", 1e2);
    printRow("board ready, wall time", totalWall, "ms", 1e3);
    printRow("  of which decoding and fitting pictures", pictureWall, "ms", 1e3);
    printRow("  everything else", otherWall, "ms", 1e3);
    printRow("  everything else, share of the total", otherShareWall, "%", 1e2);
    return 0;
}
