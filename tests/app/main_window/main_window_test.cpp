// The main window's class, creation, layout, wheel, colour and close handling, driven through the
// real startup pieces on real windows.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "app/main_window_win.h"
#include "app/startup_win.h"
#include "content/quiz_state.h"
#include "tests/support/message_box_catcher_win.h"
#include "tests/app/main_window/window_checks.h"

namespace {

HINSTANCE instance()
{
    return GetModuleHandleA(nullptr);
}

// A child's window rectangle in its parent's client coordinates.
RECT placeOf(HWND child)
{
    RECT r;
    GetWindowRect(child, &r);
    // The two corners of the rectangle are converted as two points; the null source window means
    // screen coordinates.
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// `before` must come from placeOf. Both rectangles are relative to the parent, so moving the whole
// main window does not count as a change.
bool staysAt(const RECT& before, HWND child)
{
    RECT now = placeOf(child);
    return EqualRect(&before, &now) != FALSE;
}

// Returns a result instead of asserting, so the failure is reported at the caller's line and shows
// both the rectangle found and the one wanted.
testing::AssertionResult isPlaced(HWND child, int x, int y, int width, int height)
{
    RECT r = placeOf(child);
    if (r.left == x && r.top == y && r.right - r.left == width && r.bottom - r.top == height)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "have (" << r.left << "," << r.top << ") " << r.right - r.left << " x "
           << r.bottom - r.top << ", want (" << x << "," << y << ") " << width << " x " << height;
}

// Empties the thread's queue and drops WM_QUIT. All the tests share that queue, so a quit message
// left by one close would end the next test's runMessageLoop at once.
void drainMessages()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        if (message.message != WM_QUIT)
            DispatchMessageA(&message);
}

// Gives each test a new record, main window, board and header panel. The record's count, title and
// footer text are filled in before the windows are made from them, and the panes come after the
// main window because they are its children. The window stays hidden until a test calls
// showPlayer.
class MainWindow : public testing::Test {
protected:
    // Once for the whole suite: the class stays registered with the process and a second
    // registration fails. The result is kept so that each SetUp can stop on it.
    static void SetUpTestSuite() { classRegistered = registerMainWindowClass(instance()); }

    void SetUp() override
    {
        ASSERT_TRUE(classRegistered);
        createSharedObjects();
        ASSERT_NE(quizState, nullptr);
        quizState->questionCount = 0;  // an empty board: these tests are about the frame
        copyText(quizState->title, "Quiz d'\xE9t\xE9");
        copyText(quizState->footerText, "Pied de page");
        window = createMainWindow(instance(), quizState);
        ASSERT_NE(window, nullptr);
        createPanes(instance(), window, quizState);
        ASSERT_NE(boardHandle, nullptr);
        ASSERT_NE(headerPanelHandle, nullptr);
    }

    // shutdownPlayer is skipped when a test has already run it, which a null quizState shows. The
    // main window outlives that shutdown, so it is destroyed here. The progress file is removed so
    // that it cannot reach a later test.
    void TearDown() override
    {
        drainMessages();
        if (quizState != nullptr)
            shutdownPlayer(window);
        DestroyWindow(window);
        drainMessages();
        DeleteFileA("main_window_tests.txt");  // written by every close
    }

    static bool classRegistered;
    HWND window = nullptr;
};

bool MainWindow::classRegistered = false;

}  // namespace

TEST_F(MainWindow, ClassIsRegisteredWithItsAttributes)
{
    WNDCLASSEXA c = {};
    c.cbSize = sizeof c;
    ASSERT_TRUE(GetClassInfoExA(instance(), "Zibel", &c));
    EXPECT_EQ(c.style, static_cast<UINT>(CS_OWNDC));
    EXPECT_EQ(c.lpfnWndProc, &mainWindowProc);
    EXPECT_EQ(c.cbClsExtra, 0);
    EXPECT_EQ(c.cbWndExtra, 0);
    EXPECT_EQ(c.hIcon, LoadIconA(nullptr, IDI_APPLICATION));
    EXPECT_EQ(c.hCursor, LoadCursorA(nullptr, IDC_ARROW));
    // A system colour in hbrBackground is stored as its index plus one. COLOR_SCROLLBAR is 0, so
    // without the addition it would be the same as no brush.
    EXPECT_EQ(c.hbrBackground, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_SCROLLBAR + 1)));
    EXPECT_EQ(c.lpszMenuName, nullptr);
}

TEST_F(MainWindow, FailedRegistrationTellsTheUser)
{
    // The class already exists for this module, so registering it again fails.
    MessageBoxCatcher catcher;
    // The catcher has to exist before this call: the message box is modal, and with nobody to
    // close it the call would not return.
    EXPECT_FALSE(registerMainWindowClass(instance()));
    ASSERT_EQ(catcher.boxes().size(), 1u);
    const CaughtMessageBox& box = catcher.boxes()[0];
    // Split after the escape because "a" is a hex digit and would be read as part of it. The "t"
    // after "\xEA" is not one, so that escape needs no split.
    EXPECT_EQ(box.text, "Erreur dans la cr\xE9"
                        "ation de la fen\xEAtre principale");
    EXPECT_EQ(box.caption, "Zibel");
    EXPECT_EQ(box.icon, static_cast<UINT>(MB_ICONINFORMATION));
    EXPECT_EQ(box.buttons, static_cast<UINT>(MB_OK));
    EXPECT_EQ(box.owner, nullptr);
}

TEST_F(MainWindow, IsCreatedCentredWithTheTitleFooterAndIcon)
{
    char caption[64] = {};
    GetWindowTextA(window, caption, sizeof caption);
    EXPECT_STREQ(caption, "Quiz d'\xE9t\xE9");
    // WS_OVERLAPPEDWINDOW is several bits together, so the masked value is compared with the whole
    // set; a test for non-zero would pass with just one of them.
    EXPECT_EQ(GetWindowLongA(window, GWL_STYLE) & WS_OVERLAPPEDWINDOW, WS_OVERLAPPEDWINDOW);

    expectCentredMainWindow(window);

    HWND footer = GetDlgItem(window, kFooterLabelId);
    ASSERT_NE(footer, nullptr);
    char text[64] = {};
    GetWindowTextA(footer, text, sizeof text);
    EXPECT_STREQ(text, "Pied de page");
    char className[16] = {};
    GetClassNameA(footer, className, sizeof className);
    EXPECT_STREQ(className, "Static");
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(footer, GWL_STYLE)), WS_CHILD | WS_VISIBLE);
    EXPECT_EQ(GetWindowLongA(footer, GWL_EXSTYLE), 0);
    EXPECT_EQ(reinterpret_cast<HGDIOBJ>(SendMessageA(footer, WM_GETFONT, 0, 0)),
              GetStockObject(DEFAULT_GUI_FONT));
    // The window's own big icon, the question mark, is set apart from the class, whose icon is
    // IDI_APPLICATION.
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageA(window, WM_GETICON, ICON_BIG, 0)),
              LoadIconA(nullptr, IDI_QUESTION));

    EXPECT_EQ(quizState->boardWindow, boardHandle);
    EXPECT_EQ(quizState->headerPanelWindow, headerPanelHandle);
    EXPECT_EQ(GetParent(boardHandle), window);
    EXPECT_EQ(GetParent(headerPanelHandle), window);
}

TEST_F(MainWindow, ShowingPlacesThePanesAndTheFooter)
{
    showPlayer(window);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_TRUE(IsWindowVisible(boardHandle));
    EXPECT_TRUE(IsWindowVisible(headerPanelHandle));
    RECT client;
    GetClientRect(window, &client);
    // A client rectangle starts at (0, 0), so right and bottom are its width and height. For 914 x
    // 561 the board is 903 x 493 and ends at y 543, and the footer starts at (769, 545). The
    // footer's 150 pixels run 5 past the client's right edge.
    const int w = client.right, h = client.bottom;
    EXPECT_TRUE(isPlaced(boardHandle, 5, 50, w - 11, h - 68));
    EXPECT_TRUE(isPlaced(headerPanelHandle, 5, 2, w - 11, 49));
    EXPECT_TRUE(isPlaced(GetDlgItem(window, kFooterLabelId), w - 145, h - 16, 150, 15));
}

TEST_F(MainWindow, SizeMessagePlacesBothPanesAndTheFooter)
{
    struct {
        WPARAM type;
        int width, height;
        int boardHeight;  // the board's height for this client area
    } cases[] = {
        {SIZE_RESTORED, 914, 561, 561 - 68},
        {SIZE_MAXIMIZED, 1280, 990, 990 - 68},
        {SIZE_RESTORED, 300, 68, 0},
        {SIZE_RESTORED, 300, 40, 0},  // too low for the board: no height, the header keeps 49
    };
    HWND footer = GetDlgItem(window, kFooterLabelId);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        // Only the message is sent and the window keeps its real size, so the panes must be placed
        // from the width and height packed in lParam. At a height of 40 the board would get 40 -
        // 68 = -28 and is held at 0, while the footer goes to y 24.
        EXPECT_EQ(SendMessageA(window, WM_SIZE, c.type, MAKELPARAM(c.width, c.height)), 0);
        EXPECT_TRUE(isPlaced(boardHandle, 5, 50, c.width - 11, c.boardHeight));
        EXPECT_TRUE(isPlaced(headerPanelHandle, 5, 2, c.width - 11, 49));
        EXPECT_TRUE(isPlaced(footer, c.width - 145, c.height - 16, 150, 15));
    }
}

TEST_F(MainWindow, MinimisingKeepsTheLayout)
{
    SendMessageA(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(800, 500));
    // A minimise message carries a size of 0 x 0. Laid out from that, the panes would collapse;
    // they must keep the places for 800 x 500, which are 800 - 11 = 789 wide and, for the board,
    // 500 - 68 = 432 high.
    SendMessageA(window, WM_SIZE, SIZE_MINIMIZED, 0);
    EXPECT_TRUE(isPlaced(boardHandle, 5, 50, 789, 432));
    EXPECT_TRUE(isPlaced(headerPanelHandle, 5, 2, 789, 49));

    // The same through the real window manager path.
    showPlayer(window);
    // Read after showPlayer, because showing the window can lay the panes out again for its real
    // size.
    const RECT board = placeOf(boardHandle);
    const RECT footer = placeOf(GetDlgItem(window, kFooterLabelId));
    ShowWindow(window, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(window));
    EXPECT_TRUE(staysAt(board, boardHandle)) << "moved while minimised";
    ShowWindow(window, SW_RESTORE);
    EXPECT_TRUE(staysAt(board, boardHandle)) << "moved by the restore";
    EXPECT_TRUE(staysAt(footer, GetDlgItem(window, kFooterLabelId)));
}

TEST_F(MainWindow, WheelNotchesArePostedToTheBoardAsScrollRequests)
{
    struct {
        short delta;
        bool posted;
        WPARAM request;
    } cases[] = {
        {120, true, kScrollUpRequest},
        {-120, true, kScrollDownRequest},
        {240, false, 0},  // two notches at once
        {-240, false, 0},
        {30, false, 0},  // a fine-grained wheel
        {-1, false, 0},
        {0, false, 0},
    };
    // Scroll requests left from creation would otherwise be taken for the wheel's.
    drainMessages();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delta);
        // Key state bits in the low word must not matter.
        WPARAM wParam = MAKEWPARAM(MK_SHIFT, static_cast<WORD>(c.delta));
        EXPECT_EQ(SendMessageA(window, WM_MOUSEWHEEL, wParam, MAKELPARAM(100, 100)), 0);
        MSG message = {};
        // The request is posted, not sent, so it waits in the queue and can be taken out here
        // before the board handles it.
        bool got = PeekMessageA(&message, boardHandle, WM_VSCROLL, WM_VSCROLL, PM_REMOVE) != FALSE;
        EXPECT_EQ(got, c.posted);
        if (got && c.posted) {
            EXPECT_EQ(message.wParam, c.request);
            EXPECT_EQ(message.lParam, 0);
            EXPECT_FALSE(PeekMessageA(&message, boardHandle, WM_VSCROLL, WM_VSCROLL, PM_REMOVE))
                << "one request per notch";
        }
    }
}

TEST_F(MainWindow, FooterGetsItsBrushAndOtherStaticsNone)
{
    HWND other = createLabel(window, "autre", 0, 0, 50, 15, 77);
    HDC dc = GetDC(window);
    EXPECT_EQ(SendMessageA(window, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                           reinterpret_cast<LPARAM>(GetDlgItem(window, kFooterLabelId))),
              reinterpret_cast<LRESULT>(footerBrush));
    EXPECT_NE(footerBrush, nullptr);
    // The zero is the main window's own answer: DefWindowProc would have returned a system brush
    // for this message.
    EXPECT_EQ(SendMessageA(window, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                           reinterpret_cast<LPARAM>(other)),
              0);
    ReleaseDC(window, dc);
    LOGBRUSH brush = {};
    GetObjectA(footerBrush, sizeof brush, &brush);
    EXPECT_EQ(brush.lbColor, RGB(212, 208, 200));
}

TEST_F(MainWindow, CloseDestroysTheBoardAndEndsTheLoopWithZero)
{
    showPlayer(window);
    // Posted so that runMessageLoop itself picks it up. The close must in turn post WM_QUIT, or
    // the loop would go on waiting.
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(runMessageLoop(), 0);
    EXPECT_FALSE(IsWindow(boardHandle));
    EXPECT_TRUE(IsWindow(window)) << "the close button does not destroy the main window";
    EXPECT_TRUE(IsWindow(headerPanelHandle)) << "the header panel goes at shutdown";
}

TEST_F(MainWindow, CloseSavesTheTypedAnswersFirst)
{
    // The board was built empty; one answer field stands in for a one-question quiz.
    const char progressFile[] = "main_window_tests.txt";  // this executable's name, in "txt"
    // Id 4001 is where the save finds the answer to question 1. The count is raised only after the
    // board was built, so this is the board's one answer field.
    CreateWindowExA(0, "Edit", "r\xE9ponse", WS_CHILD | WS_VISIBLE, 5, 5, 80, 20, boardHandle,
                    reinterpret_cast<HMENU>(4001), instance(), nullptr);
    quizState->questionCount = 1;
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(runMessageLoop(), 0);

    HANDLE file = CreateFileA(progressFile, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << "no progress file after closing";
    char bytes[64] = {};
    DWORD read = 0;
    ReadFile(file, bytes, sizeof bytes - 1, &read, nullptr);
    CloseHandle(file);
    // One line per question, ended by CR LF, with the accented letter kept as the single byte E9.
    EXPECT_EQ(std::string(bytes, read), "r\xE9ponse\r\n");
}

TEST_F(MainWindow, CloseThatCannotSaveAsksBeforeLosingTheAnswers)
{
    CreateWindowExA(0, "Edit", "typed", WS_CHILD | WS_VISIBLE, 5, 5, 80, 20, boardHandle,
                    reinterpret_cast<HMENU>(4001), instance(), nullptr);
    quizState->questionCount = 1;
    char previous[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, previous);
    // The progress file has a relative name, so a current directory that takes no files makes the
    // save fail.
    ASSERT_TRUE(SetCurrentDirectoryA("Z:\\proc"));  // takes no files
    drainMessages();
    MessageBoxCatcher catcher;
    // Sent and not run through the loop: a refused close posts no WM_QUIT, so runMessageLoop would
    // not return.
    EXPECT_EQ(SendMessageA(window, WM_CLOSE, 0, 0), 0);
    // Put back before the assertions, so that a failure here does not leave later tests in that
    // directory.
    SetCurrentDirectoryA(previous);
    ASSERT_EQ(catcher.boxes().size(), 1u);
    EXPECT_EQ(catcher.boxes()[0].caption, "Zibel");
    EXPECT_EQ(catcher.boxes()[0].buttons, static_cast<UINT>(MB_YESNO));
    EXPECT_EQ(catcher.boxes()[0].closedWith, IDNO) << "staying is the default";
    EXPECT_TRUE(IsWindow(boardHandle)) << "the answers stay on screen";
    MSG message = {};
    EXPECT_FALSE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST_F(MainWindow, CloseAnswersZeroAndPostsTheQuitMessage)
{
    drainMessages();
    EXPECT_EQ(SendMessageA(window, WM_CLOSE, 0, 0), 0);
    MSG message = {};
    // The quit message is taken out by hand, without the loop; its wParam is the exit code.
    ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, 0u);
}

TEST_F(MainWindow, LoopReturnsTheQuitCode)
{
    // The code travels in WM_QUIT's wParam, so a value other than 0 shows that the loop passes it
    // on.
    PostQuitMessage(7);
    EXPECT_EQ(runMessageLoop(), 7);
}

TEST_F(MainWindow, LoopGivesTheBoardItsDialogKeys)
{
    // Tab in a field of the board moves to the next field: only the dialog manager does that.
    HWND first = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5, 5, 80, 20,
                                 boardHandle, reinterpret_cast<HMENU>(4001), instance(), nullptr);
    HWND second = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5, 30, 80, 20,
                                  boardHandle, reinterpret_cast<HMENU>(4002), instance(), nullptr);
    showPlayer(window);
    SetForegroundWindow(window);
    SetFocus(first);
    ASSERT_EQ(GetFocus(), first);
    PostMessageA(first, WM_KEYDOWN, VK_TAB, 1);
    // The key-up value has the top two bits set, for a key that was down and is now released, and
    // a repeat count of 1.
    PostMessageA(first, WM_KEYUP, VK_TAB, 0xC0000001);
    // WM_QUIT is handed out only when no posted messages are left, so both Tab messages are
    // handled before the loop ends.
    PostQuitMessage(0);
    EXPECT_EQ(runMessageLoop(), 0);
    EXPECT_EQ(GetFocus(), second);
}

TEST_F(MainWindow, ShutdownReleasesThePanelTheBrushAndTheRecord)
{
    // The handles are copied while everything is alive, so the checks after the shutdown do not
    // depend on what it leaves in the globals.
    HBRUSH brush = footerBrush;
    HWND panel = headerPanelHandle;
    showPlayer(window);
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(runMessageLoop(), 0);
    shutdownPlayer(window);
    EXPECT_FALSE(IsWindow(panel));
    EXPECT_EQ(GetObjectType(brush), 0u) << "the footer brush is still alive";
    EXPECT_EQ(quizState, nullptr);
    EXPECT_TRUE(IsWindow(window)) << "a text quiz's main window goes with the process";
}
