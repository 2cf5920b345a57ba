// The judge inside the real board and header panel: answers restored from the progress file are
// judged while the board is built, coloured, and counted into the header at once.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>

#include "app/header_panel_win.h"
#include "tests/board/support/grid_host_win.h"

namespace {

// The colour the screen shows near the bottom left corner of a control, clear of its centred text.
COLORREF fillColourOf(HWND control)
{
    RECT rect;
    GetClientRect(control, &rect);
    HDC dc = GetDC(control);
    const COLORREF colour = GetPixel(dc, 2, rect.bottom - 3);
    ReleaseDC(control, dc);
    return colour;
}

// Repaints the window on top of every other, so that the screen shows its own pixels even while
// other tests open windows.
void paintNow(HWND window)
{
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    pumpMessages();
}

// Counts the texts the counter label is given.
WNDPROC counterBaseProc;
int counterTexts;
LRESULT CALLBACK countingCounterProc(HWND label, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SETTEXT)
        ++counterTexts;
    return CallWindowProcA(counterBaseProc, label, message, wParam, lParam);
}

}  // namespace

TEST(JudgeOnBoard, RestoredAnswersShowTheirVerdictsAndCountAtOnce)
{
    ScratchDirectory scratch;
    writeFileBytes(scratch.file(progressNameOfThisProgram().c_str()),
                   "reponse 1\r\nREPONSE 2 \r\n  reponse 3\r\nreponse 5\r\n\r\nreponse\r\n");
    BoardHost host;
    host.state.kind = kKindText;
    host.state.questionCount = 10;
    addQuestions(&host.state, 10);
    for (int k = 0; k < 10; ++k)
        wsprintfA(host.state.rewardCodes[k], "NIVEAU %d", k + 1);
    HWND header = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1002),
                                     sharedHostWindow(), headerPanelProc, 0);
    ASSERT_NE(header, nullptr);
    host.state.headerPanelWindow = header;
    HWND counter = GetDlgItem(header, kCounterLabelId);
    counterBaseProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(counter, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(countingCounterProc)));
    counterTexts = 0;
    host.open(900, 300);
    // Nothing of the board is seen while it is built, so its restored verdicts are counted once,
    // at the end, not once per verdict (which made a 96-question start with its answers restored
    // several times slower).
    EXPECT_EQ(counterTexts, 1);
    ShowWindow(header, SW_SHOWNORMAL);
    paintNow(host.host);

    const char* const want[] = {"BRAVO", "BRAVO", "BRAVO", "Quasiment", "?", "Presque", "?"};
    for (int n = 1; n <= 7; ++n)
        EXPECT_EQ(host.status(n), want[n - 1]) << "status label " << n;
    EXPECT_EQ(itemText(header, kCounterLabelId), " 3 / 10");
    EXPECT_EQ(itemText(header, kCodeFieldId), "NIVEAU 3");
    EXPECT_EQ(questionAt(&host.state, 2)->solved, 1);
    EXPECT_EQ(questionAt(&host.state, 3)->solved, 0);

    struct {
        int n;
        COLORREF colour;
    } fills[] = {
        {1, RGB(0, 255, 0)},
        {4, RGB(255, 203, 38)},
        {6, RGB(255, 203, 38)},
    };
    for (const auto& f : fills)
        EXPECT_EQ(fillColourOf(GetDlgItem(host.board, 5000 + f.n)), f.colour)
            << "status label " << f.n << " reads " << host.status(f.n);

    // Answering on the board: the last right answer made wrong drops back a level.
    SetWindowTextA(host.field(3), "xyz");
    SendMessageA(host.field(3), WM_KEYDOWN, VK_RETURN, 1);
    SendMessageA(host.field(3), WM_KEYUP, VK_RETURN, 0xC0000001);
    paintNow(host.host);
    EXPECT_EQ(host.status(3), "FAUX");
    EXPECT_EQ(itemText(header, kCounterLabelId), " 2 / 10");
    EXPECT_EQ(itemText(header, kCodeFieldId), "NIVEAU 2");
    EXPECT_EQ(fillColourOf(GetDlgItem(host.board, 5003)), RGB(255, 0, 0));
    if (const char* shot = std::getenv("ZIBEL_JUDGE_PAUSE"))
        Sleep(static_cast<DWORD>(std::atoi(shot)));
    DestroyWindow(header);
}

// The judge drives the hint labels that the real grid made: none in modes 0 and 1, hints that
// start hidden in modes 2, 3 and 6, word counts shown from the start in modes 5 and 7.
TEST(JudgeOnBoard, HintLabelsByHintMode)
{
    struct {
        int mode;
        bool shownAtStart, shownWhenSolved, shownWhenWrong;
        const char* textAtStart;
        const char* textWhenSolved;
    } rows[] = {
        {0, false, false, false, nullptr, nullptr},
        {1, false, false, false, nullptr, nullptr},
        {2, false, true, false, "indice 1", "indice 1"},
        {3, false, true, false, "indice 1", "indice 1"},
        {6, false, false, false, "indice 1", "indice 1"},
        {5, true, true, true, "en 2 mots", "en 2 mots"},
        {7, true, true, true, "en 2 mots", "indice 1"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mode);
        ScratchDirectory scratch;
        GridHost host({kKindPicture, 1, row.mode, 2});
        host.open();
        HWND label = GetDlgItem(host.board, 8001);
        ASSERT_EQ(label != nullptr, row.textAtStart != nullptr);
        if (label != nullptr) {
            EXPECT_EQ(shows(label), row.shownAtStart);
            EXPECT_EQ(windowText(label), row.textAtStart);
        }
        host.answer(1, "reponse 1");
        EXPECT_EQ(host.status(1), "BRAVO");
        if (label == nullptr)
            continue;
        EXPECT_EQ(shows(label), row.shownWhenSolved);
        EXPECT_EQ(windowText(label), row.textWhenSolved);
        EXPECT_EQ(host.visible(8002), row.shownAtStart) << "other questions' labels are untouched";
        host.answer(1, "reponse");
        EXPECT_EQ(shows(label), row.shownWhenWrong);
        EXPECT_EQ(windowText(label), row.textWhenSolved) << "the hint text is not switched back";
        host.answer(1, "reponse 1");
        EXPECT_EQ(shows(label), row.shownWhenSolved);
    }
}
