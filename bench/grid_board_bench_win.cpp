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
// (QueryPerformanceCounter) is reported beside it. Some calls are timed in place: the link wraps
// them (ld --wrap, see CMakeLists.txt), so that every call made by the board's code goes through
// a timer here first:
// - loadPicture, the one call that decodes and fits a picture (the grid's question pictures and
//   the judge's answer pictures), counted apart for the pictures that take the PNG decoder's road;
// - createBoardControl, which creates every control of the board;
// - judgeAnswer, the judgement of one field (with the score count that a changed verdict brings
//   once the board is built);
// - updateScore, the score count with the hide-solved relayout it ends with, wherever it is
//   called from (the board counts once at the end of its construction).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/main_window_win.h"
#include "app/startup_win.h"
#include "board/board_dialog_win.h"
#include "board/board_ids.h"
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

// Time summed over the calls of one run.
struct Times {
    double processor = 0;
    double wall = 0;
    int calls = 0;
};

// Runs call() and adds its time to `into`.
template <typename Call>
auto timed(Times& into, Call call)
{
    struct Stop {
        Times& into;
        double processor = processorSeconds(), wall = wallSeconds();
        ~Stop()
        {
            into.processor += processorSeconds() - processor;
            into.wall += wallSeconds() - wall;
            ++into.calls;
        }
    } stop{into};
    return call();
}

Times pictures, pngPictures, controls, judging, scoring;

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
    Times total, pictures, pngPictures, controls, judging, scoring;
    Times lookups, reads;  // on the finished board, outside the total
    int questions;
};

// What one score count repeats 96 times, on the finished board: finding a status label by its
// identifier, and reading its text once found.
void timeLabelLookups(Run& run)
{
    constexpr int kRounds = 20;
    HWND found[kMaxQuestions + 1] = {};
    timed(run.lookups, [&] {
        for (int k = 0; k < kRounds; ++k)
            for (int j = 1; j <= kMaxQuestions; ++j)
                found[j] = GetDlgItem(boardHandle, statusLabelId(j));
        return 0;
    });
    run.lookups.calls = kRounds * kMaxQuestions;
    char text[kTextSize];
    timed(run.reads, [&] {
        for (int k = 0; k < kRounds; ++k)
            for (int j = 1; j <= kMaxQuestions; ++j)
                GetWindowTextA(found[j], text, 255);
        return 0;
    });
    run.reads.calls = kRounds * kMaxQuestions;
}

Run runOnce(HINSTANCE instance)
{
    pictures = pngPictures = controls = judging = scoring = Times{};
    Run run;
    timed(run.total, [&] {
        createSharedObjects();
        loadPackage(quizState);
        prepareMediaRuntime();
        HWND mainWindow = createMainWindow(instance, quizState);
        createPanes(instance, mainWindow, quizState);
        showPlayer(mainWindow);
        handlePendingMessages();
        return 0;
    });
    run.pictures = pictures;
    run.pngPictures = pngPictures;
    run.controls = controls;
    run.judging = judging;
    run.scoring = scoring;
    run.questions = quizState->questionCount;
    timeLabelLookups(run);

    // The player leaves the pictures in their statics until the process ends; the next run must
    // not inherit them.
    std::vector<HGDIOBJ> bitmaps;
    for (int j = 1; j <= kMaxQuestions; ++j)
        if (HWND picture = GetDlgItem(boardHandle, kPictureStaticBase + j))
            bitmaps.push_back(
                reinterpret_cast<HGDIOBJ>(SendMessageA(picture, STM_GETIMAGE, IMAGE_BITMAP, 0)));
    HWND mainWindow = GetParent(boardHandle);
    DestroyWindow(mainWindow);
    handlePendingMessages();
    shutdownPlayer(mainWindow);
    for (HGDIOBJ bitmap : bitmaps)
        if (bitmap != nullptr)
            DeleteObject(bitmap);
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

template <typename Value>
void printRow(const char* what, const std::vector<Run>& runs, const char* unit, Value value)
{
    std::vector<double> values;
    for (const Run& run : runs)
        values.push_back(value(run));
    const Spread s = spread(values);
    std::printf("%-50s %9.1f %9.1f %9.1f %s\n", what, s.median, s.low, s.high, unit);
}

void printTable(const std::vector<Run>& runs, double Times::*clock, const char* name)
{
    auto ms = [clock](const Times& t) { return t.*clock * 1e3; };
    char title[64];
    std::snprintf(title, sizeof title, "board ready, %s", name);
    printRow(title, runs, "ms", [&](const Run& r) { return ms(r.total); });
    printRow("  decoding and fitting pictures", runs, "ms",
             [&](const Run& r) { return ms(r.pictures); });
    printRow("    of which PNG pictures (the player's decoder)", runs, "ms",
             [&](const Run& r) { return ms(r.pngPictures); });
    printRow("  everything else", runs, "ms",
             [&](const Run& r) { return ms(r.total) - ms(r.pictures); });
    printRow("  everything else, share of the total", runs, "%",
             [&](const Run& r) { return 100 * (1 - r.pictures.*clock / r.total.*clock); });
    printRow("    creating the controls", runs, "ms", [&](const Run& r) { return ms(r.controls); });
    printRow("    judging the fields", runs, "ms", [&](const Run& r) { return ms(r.judging); });
    printRow("    score counts", runs, "ms", [&](const Run& r) { return ms(r.scoring); });
}

}  // namespace

// The wrapped calls: the real ones, timed.
extern "C" {
HBITMAP __real__Z11loadPictureP11HINSTANCE__iii(HINSTANCE, int, int, int);
HBITMAP __wrap__Z11loadPictureP11HINSTANCE__iii(HINSTANCE module, int id, int width, int height)
{
    // Without an "IMG" resource the loader takes the PNG decoder's road.
    const bool png = FindResourceA(module, MAKEINTRESOURCEA(id), "IMG") == nullptr;
    Times picture;
    HBITMAP bitmap = timed(picture, [&] {
        return __real__Z11loadPictureP11HINSTANCE__iii(module, id, width, height);
    });
    for (Times* into : {&pictures, png ? &pngPictures : nullptr})
        if (into != nullptr) {
            into->processor += picture.processor;
            into->wall += picture.wall;
            ++into->calls;
        }
    return bitmap;
}

HWND __real__Z18createBoardControlP6HWND__PKcS2_miiiii(HWND, const char*, const char*, DWORD, int,
                                                       int, int, int, int);
HWND __wrap__Z18createBoardControlP6HWND__PKcS2_miiiii(HWND board, const char* className,
                                                       const char* text, DWORD style, int x, int y,
                                                       int width, int height, int id)
{
    return timed(controls, [&] {
        return __real__Z18createBoardControlP6HWND__PKcS2_miiiii(board, className, text, style, x,
                                                                 y, width, height, id);
    });
}

void __real__Z11judgeAnswerP9QuizStateP6HWND__i(QuizState*, HWND, int);
void __wrap__Z11judgeAnswerP9QuizStateP6HWND__i(QuizState* state, HWND board, int fieldId)
{
    timed(judging,
          [&] { return __real__Z11judgeAnswerP9QuizStateP6HWND__i(state, board, fieldId); });
}

void __real__Z11updateScoreP9QuizStateP6HWND__(QuizState*, HWND);
void __wrap__Z11updateScoreP9QuizStateP6HWND__(QuizState* state, HWND board)
{
    timed(scoring, [&] { return __real__Z11updateScoreP9QuizStateP6HWND__(state, board); });
}
}

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    HINSTANCE instance = GetModuleHandleA(nullptr);
    if (!registerMainWindowClass(instance))
        return 1;

    // The processor clock's step, which bounds how finely each timed call is measured.
    const double first = processorSeconds(), started = wallSeconds();
    double step = 0;
    while (step == 0 && wallSeconds() - started < 2)
        step = processorSeconds() - first;

    runOnce(instance);  // warms the caches and the system's decoder
    std::vector<Run> runs;
    for (int k = 0; k < count; ++k) {
        runs.push_back(runOnce(instance));
        const Run& r = runs.back();
        std::printf("run %d: processor %.0f ms (pictures %.0f), wall %.0f ms (pictures %.0f)\n",
                    k + 1, r.total.processor * 1e3, r.pictures.processor * 1e3, r.total.wall * 1e3,
                    r.pictures.wall * 1e3);
    }
    const Run& last = runs.back();
    std::printf("\nboard of %d questions a run: %d pictures loaded (%d PNG), %d controls created, "
                "%d fields judged, %d score counts; %d runs after one warm-up; processor clock "
                "step %.1f ms\n\n",
                last.questions, last.pictures.calls, last.pngPictures.calls, last.controls.calls,
                last.judging.calls, last.scoring.calls, count, step * 1e3);
    std::printf("%-50s %9s %9s %9s\n", "", "median", "min", "max");
    printTable(runs, &Times::processor, "processor time");
    printTable(runs, &Times::wall, "wall time");
    std::printf("\non the finished board, %d times each:\n", last.lookups.calls);
    for (double Times::*clock : {&Times::processor, &Times::wall}) {
        const char* name = clock == &Times::processor ? "processor" : "wall";
        auto us = [clock](const Times& t) { return t.*clock * 1e6 / t.calls; };
        char title[64];
        std::snprintf(title, sizeof title, "  status label found by its id, %s", name);
        printRow(title, runs, "us", [&](const Run& r) { return us(r.lookups); });
        std::snprintf(title, sizeof title, "  its text read once found, %s", name);
        printRow(title, runs, "us", [&](const Run& r) { return us(r.reads); });
    }
    return 0;
}
