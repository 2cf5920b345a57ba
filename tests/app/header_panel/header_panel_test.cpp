#include <gtest/gtest.h>

#include "app/header_panel_win.h"
#include "tests/board/support/board_host_win.h"

namespace {

// The header panel made from template 1002 in the shared host window, as startup makes it.
struct Panel {
    // quizState points here while the window lives. The destructor body runs before the members
    // go, so the window is destroyed while this record still exists.
    QuizState state;
    HWND panel = nullptr;

    // The global and the texts are set before CreateDialogParamA because the dialog procedure gets
    // WM_INITDIALOG inside that call: a count of 12 has to be there already for the counter to
    // read " 0 / 12".
    explicit Panel(int kind, int questionCount = 12)
    {
        quizState = &state;
        state.kind = kind;
        state.questionCount = questionCount;
        copyText(state.title, "Le titre");
        copyText(state.author, "Auteur");
        copyText(state.explanation, "Une explication");
        copyText(state.linkText, "www.example.org");
        panel = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1002),
                                   sharedHostWindow(), headerPanelProc, 0);
        state.headerPanelWindow = panel;
        ShowWindow(panel, SW_SHOWNORMAL);
    }
    // The window goes first, so messages sent during its destruction still find the record through
    // quizState. A test may have destroyed the panel already; the call then just fails on the dead
    // handle.
    ~Panel()
    {
        DestroyWindow(panel);
        quizState = nullptr;
    }
    HWND item(int id) const { return GetDlgItem(panel, id); }
    // `width` is the client width wanted. SetWindowPos takes the outer width, so the frame is
    // added: a window 10 pixels wider than its client area, asked for 700, is set to 710. The
    // height of 49 is an outer height. WM_SIZE arrives before SetWindowPos returns; the pump then
    // lets the pending paints run.
    void resizeClient(int width)
    {
        RECT outer, client;
        GetWindowRect(panel, &outer);
        GetClientRect(panel, &client);
        SetWindowPos(panel, nullptr, 5, 2, width + (outer.right - outer.left) - client.right, 49,
                     SWP_NOZORDER);
        pumpMessages();
    }
};

// One control's expected rectangle in the panel's client coordinates: {24, 736, 5, 115, 18} means
// control 24 covers x 736 to 850 and y 5 to 22.
struct Place {
    int id, x, y, width, height;
};

// The assertion on a missing control leaves only this helper: the remaining places go unchecked,
// but the calling test carries on.
void expectPlaces(const Panel& panel, const std::vector<Place>& places, const std::string& when)
{
    for (const Place& p : places) {
        HWND control = panel.item(p.id);
        ASSERT_NE(control, nullptr) << "control " << p.id;
        RECT r = childRect(control);
        EXPECT_EQ(r.left, p.x) << when << ", control " << p.id;
        EXPECT_EQ(r.top, p.y) << when << ", control " << p.id;
        EXPECT_EQ(r.right - r.left, p.width) << when << ", control " << p.id;
        EXPECT_EQ(r.bottom - r.top, p.height) << when << ", control " << p.id;
    }
}

// Null when the control was never given a font and so draws in the system font.
HFONT fontOf(HWND control)
{
    return reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
}

// Paints the host and everything in it now, on top of every other window, so that the screen
// holds the panel's own pixels.
void paintNow()
{
    HWND host = sharedHostWindow();
    SetWindowPos(host, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // RDW_UPDATENOW with RDW_ALLCHILDREN makes the host and its children paint before the call
    // returns, so pixels can be read straight after.
    RedrawWindow(host, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    pumpMessages();
}

// The rows where the title label and the explanation label overlap, in the panel's coordinates.
RECT titleOverExplanation(const Panel& panel)
{
    RECT title = childRect(panel.item(kTitleLabelId));
    RECT explanation = childRect(panel.item(kExplanationLabelId));
    RECT overlap = {};
    // At creation the title covers y 3 to 20 and the explanation y 19 to 45, both from x 110, so
    // the overlap is rows 19 and 20, x 110 to 299. Labels that do not meet give an empty
    // rectangle.
    IntersectRect(&overlap, &title, &explanation);
    return overlap;
}

// How many pixels of `area` (panel coordinates) differ between the screen and what `control`
// paints by itself on the panel's colour.
int pixelsNotOwnedBy(const Panel& panel, HWND control, const RECT& area)
{
    // `area` must lie inside the control: beyond the bitmap GetPixel returns CLR_INVALID, which
    // would count as a difference. Panel coordinates are shifted by the control's corner, so for a
    // label at (110, 19) the panel's pixel (112, 20) is compared with the bitmap's (2, 1).
    const RECT place = childRect(control);
    HDC screen = GetDC(panel.panel);
    HDC alone = CreateCompatibleDC(screen);
    HBITMAP bitmap =
        CreateCompatibleBitmap(screen, place.right - place.left, place.bottom - place.top);
    HGDIOBJ old = SelectObject(alone, bitmap);
    HBRUSH panelColour = CreateSolidBrush(RGB(128, 128, 255));
    RECT all = {0, 0, place.right - place.left, place.bottom - place.top};
    // Pixels the control leaves alone then carry the panel's colour and not the bitmap's initial
    // contents.
    FillRect(alone, &all, panelColour);
    DeleteObject(panelColour);
    SendMessageA(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(alone), PRF_CLIENT);
    int differing = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (GetPixel(screen, x, y) != GetPixel(alone, x - place.left, y - place.top))
                ++differing;
    // A bitmap cannot be deleted while a DC holds it, so the old one goes back first.
    SelectObject(alone, old);
    DeleteObject(bitmap);
    DeleteDC(alone);
    ReleaseDC(panel.panel, screen);
    return differing;
}

// The rightmost column in which a control, printed alone on the panel's colour at the given width,
// draws anything; -1 when it draws nothing. The control keeps its own size afterwards.
int rightmostInk(HWND control, int width)
{
    const RECT place = childRect(control);
    const int height = place.bottom - place.top;
    SetWindowPos(control, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW);
    HDC screen = GetDC(control);
    HDC alone = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(alone, bitmap);
    HBRUSH panelColour = CreateSolidBrush(RGB(128, 128, 255));
    RECT all = {0, 0, width, height};
    FillRect(alone, &all, panelColour);
    DeleteObject(panelColour);
    SendMessageA(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(alone), PRF_CLIENT);
    int rightmost = -1;
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            if (GetPixel(alone, x, y) != RGB(128, 128, 255))
                rightmost = x;
    SelectObject(alone, old);
    DeleteObject(bitmap);
    DeleteDC(alone);
    ReleaseDC(control, screen);
    SetWindowPos(control, nullptr, 0, 0, place.right - place.left, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW);
    return rightmost;
}

}  // namespace

TEST(HeaderPanel, ControlsAtTheirCreationPlaces)
{
    // A picture quiz, because the other kinds have no control 33. Nothing is resized here, so
    // these are the places before the layout has run for a new width.
    Panel panel(kKindPicture);
    expectPlaces(panel,
                 {{24, 736, 5, 115, 18},
                  {25, 736, 25, 27, 18},
                  {26, 763, 25, 85, 18},
                  {33, 666, 5, 65, 18},
                  {27, 666, 25, 55, 18},
                  {28, 110, 19, 490, 27},
                  {29, 110, 3, 190, 18},
                  {31, 7, 29, 36, 15},
                  {32, 10, 1, 80, 20},
                  {30, 44, 29, 53, 16},
                  {120, 0, 26, 100, 1},
                  {121, 100, 0, 1, 50},
                  {122, 730, 0, 1, 50}},
                 "at creation");

    // Creation order is the order of the children.
    const int order[] = {24, 25, 26, 33, 27, 28, 29, 31, 32, 30, 120, 121, 122};
    HWND child = GetWindow(panel.panel, GW_CHILD);
    for (int id : order) {
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(GetDlgCtrlID(child), id);
        child = GetWindow(child, GW_HWNDNEXT);
    }

    struct Text {
        int id;
        const char* text;
    } texts[] = {
        {24, "www.example.org"}, {25, "Par :"},    {26, "Auteur"},  {33, "Cacher"},  {27, "Sauver"},
        {28, "Une explication"}, {29, "Le titre"}, {31, " Code :"}, {32, " 0 / 12"}, {30, ""},
    };
    for (const Text& t : texts)
        EXPECT_EQ(windowText(panel.item(t.id)), t.text) << "control " << t.id;

    HFONT gui = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    for (int id : {25, 26, 33, 27, 28, 31, 30})
        EXPECT_EQ(fontOf(panel.item(id)), gui) << "control " << id;
    EXPECT_EQ(fontOf(panel.item(29)), panel.state.titleFont);
    EXPECT_EQ(fontOf(panel.item(32)), panel.state.counterFont);
    LOGFONTA link = {};
    GetObjectA(fontOf(panel.item(24)), sizeof link, &link);
    EXPECT_EQ(link.lfHeight, -13);
    EXPECT_EQ(link.lfWeight, 400);
    EXPECT_TRUE(link.lfUnderline);

    // Without SS_NOTIFY a static control does not report clicks to its parent, and the double
    // click on the link would go unheard.
    EXPECT_NE(GetWindowLongA(panel.item(24), GWL_STYLE) & SS_NOTIFY, 0);
    EXPECT_EQ(GetWindowLongA(panel.item(32), GWL_STYLE) & SS_TYPEMASK, SS_CENTER);
    EXPECT_EQ(GetWindowLongA(panel.item(33), GWL_STYLE) & BS_TYPEMASK, BS_AUTOCHECKBOX);
    EXPECT_NE(GetWindowLongA(panel.item(120), GWL_STYLE) & WS_BORDER, 0);
    EXPECT_EQ(GetWindowLongA(panel.item(30), GWL_STYLE) & WS_BORDER, 0);
    EXPECT_EQ(GetWindowLongA(panel.item(30), GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);

    // LoadCursorA returns the same shared handle each time for one resource, so the handles can be
    // compared. The cursor is read from the link's window class, not from the panel.
    HCURSOR hand = LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1003));
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(reinterpret_cast<HCURSOR>(GetClassLongPtrA(panel.item(24), GCLP_HCURSOR)), hand);
}

TEST(HeaderPanel, LayoutFollowsTheWidth)
{
    for (int width : {919, 600, 349, 323, 200}) {
        Panel panel(kKindPicture);
        panel.resizeClient(width);
        const int W = width;
        expectPlaces(panel,
                     {{29, 110, 3, std::max(W - 350, 0), 18},
                      {24, W - 134, 0, 115, 18},
                      {25, W - 134, 25, 26, 18},
                      {26, W - 107, 25, 105, 18},
                      {27, W - 204, 25, 55, 18},
                      {28, 110, 19, std::max(W - 324, 0), 28},
                      {122, W - 145, 0, 1, 50},
                      // these keep their creation places
                      {32, 10, 1, 80, 20},
                      {31, 7, 29, 36, 15},
                      {30, 44, 29, 53, 16},
                      {120, 0, 26, 100, 1},
                      {121, 100, 0, 1, 50}},
                     "width " + std::to_string(W));
    }
}

// The Hide box stands at W - 204 and ends before the rule line and the link, which a click on it
// would otherwise paint over, yet holds its whole text. (Below about 240 pixels the link runs into
// the counter on the left, whatever the box does.)
TEST(HeaderPanel, HideBoxEndsBeforeTheLinkAndHoldsItsText)
{
    for (int width : {919, 600, 349}) {
        SCOPED_TRACE("width " + std::to_string(width));
        Panel panel(kKindPicture);
        copyText(panel.state.linkText, "http://zibel.test");
        SetWindowTextA(panel.item(kLinkLabelId), panel.state.linkText);
        panel.resizeClient(width);
        HWND box = panel.item(kHideBoxId);
        const RECT place = childRect(box);
        EXPECT_EQ(place.left, width - 204);
        EXPECT_EQ(place.top, 0);
        EXPECT_EQ(place.bottom - place.top, 18);
        EXPECT_LE(place.right, width - 145) << "before the rule line";
        EXPECT_LT(rightmostInk(box, 200), place.right - place.left) << "the text is whole";

        // A click, and the box painted afresh afterwards (as it is when it takes the focus or
        // comes back from under another window), over a panel painted whole.
        paintNow();
        SendMessageA(box, BM_CLICK, 0, 0);
        RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        pumpMessages();
        ASSERT_EQ(SendMessageA(box, BM_GETCHECK, 0, 0), BST_CHECKED);
        HWND link = panel.item(kLinkLabelId);
        EXPECT_EQ(pixelsNotOwnedBy(panel, link, childRect(link)), 0) << "the link reads whole";
    }
}

TEST(HeaderPanel, HideBoxOnlyForPictureQuizzesAndCounterFromTheCount)
{
    struct Row {
        int kind;
        int count;
        bool hideBox;
        const char* counter;
    } rows[] = {
        {kKindText, 12, false, " 0 / 12"},
        {kKindPicture, 96, true, " 0 / 96"},
        {kKindAudio, 3, false, " 0 / 3"},
        {kKindVideo, 0, false, " 0 / 0"},
    };
    for (const Row& row : rows) {
        Panel panel(row.kind, row.count);
        // The resize runs the layout on panels without control 33 too; the box must still be
        // absent and the counter unchanged afterwards.
        panel.resizeClient(700);
        EXPECT_EQ(panel.item(33) != nullptr, row.hideBox) << "kind " << row.kind;
        EXPECT_EQ(windowText(panel.item(32)), row.counter) << "kind " << row.kind;
    }
}

TEST(HeaderPanel, CodeFieldIsReadOnly)
{
    Panel panel(kKindText);
    HWND code = panel.item(30);
    EXPECT_NE(GetWindowLongA(code, GWL_STYLE) & ES_READONLY, 0);
    // Sent straight to the field, so neither focus nor the keyboard state matters.
    SendMessageA(code, WM_CHAR, 'x', 1);
    EXPECT_EQ(windowText(code), "") << "typing changes nothing";
}

TEST(HeaderPanel, Colours)
{
    Panel panel(kKindPicture);
    HDC dc = CreateCompatibleDC(nullptr);
    const INT_PTR brush = SendMessageA(panel.panel, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc),
                                       reinterpret_cast<LPARAM>(panel.panel));
    LOGBRUSH fill = {};
    ASSERT_NE(GetObjectA(reinterpret_cast<HBRUSH>(brush), sizeof fill, &fill), 0);
    EXPECT_EQ(fill.lbColor, RGB(128, 128, 255));

    // `ours` marks the controls that get the panel's own brush. A read-only edit (30) and a check
    // box (33) ask for their colours with WM_CTLCOLORSTATIC as labels do, so one message serves
    // all the rows.
    struct Row {
        int id;
        bool ours;
        COLORREF text;
    } rows[] = {
        {24, true, RGB(50, 50, 255)}, {26, true, RGB(1, 2, 3)},   {30, true, RGB(1, 2, 3)},
        {33, true, RGB(1, 2, 3)},     {120, false, RGB(1, 2, 3)},
    };
    for (const Row& row : rows) {
        // Both settings are put back before each row, or the link's blue would carry over to the
        // next one. RGB(1, 2, 3) is a marker: a row that expects it says the panel left the text
        // colour alone, as it does for all these controls but the link.
        SetTextColor(dc, RGB(1, 2, 3));
        SetBkMode(dc, OPAQUE);
        const INT_PTR got =
            SendMessageA(panel.panel, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                         reinterpret_cast<LPARAM>(panel.item(row.id)));
        if (row.ours) {
            EXPECT_EQ(got, brush) << "control " << row.id;
            EXPECT_EQ(GetBkMode(dc), TRANSPARENT) << "control " << row.id;
            EXPECT_EQ(GetTextColor(dc), row.text) << "control " << row.id;
        } else {
            EXPECT_NE(got, brush) << "the rule lines keep the default colours";
        }
    }
    DeleteDC(dc);

    // Destroyed by hand so the brush can be looked at afterwards; GetObjectType gives 0 for a
    // handle that no longer names an object.
    DestroyWindow(panel.panel);
    EXPECT_EQ(GetObjectType(reinterpret_cast<HBRUSH>(brush)), 0u)
        << "the brush goes with the panel";
}

TEST(HeaderPanel, SaveButtonWritesTheProgressFile)
{
    ScratchDirectory scratch;
    BoardHost board;
    board.state.questionCount = 2;
    addQuestions(&board.state, 2);
    board.open(900, 300);
    SetWindowTextA(board.field(2), "deux");
    // Not a Panel, whose constructor would point quizState at its own record and away from the
    // board's two questions.
    HWND panel = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1002),
                                    sharedHostWindow(), headerPanelProc, 0);
    SendMessageA(GetDlgItem(panel, 27), BM_CLICK, 0, 0);
    // One line per question, in order: the first field is blank and gives an empty line, the
    // second gives "deux".
    EXPECT_EQ(readFileBytes(scratch.file(progressNameOfThisProgram().c_str())), "\r\ndeux\r\n");
    DestroyWindow(panel);
}

TEST(HeaderPanel, DoubleClickOnTheLinkOpensItOnce)
{
    ScratchDirectory scratch;
    // The link names a batch file in the current directory that appends one line each time the
    // shell opens it.
    saveText(scratch.file("open.cmd"), "@echo opened>>opened.log\r\n");
    Panel panel(kKindText);
    copyText(panel.state.linkText, "open.cmd");
    HWND link = panel.item(24);
    const LPARAM at = MAKELPARAM(5, 5);
    // The sequence Windows sends for a real double click. A panel that also opened the link on the
    // single click would leave two lines in the log.
    SendMessageA(link, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(link, WM_LBUTTONUP, 0, at);
    SendMessageA(link, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    SendMessageA(link, WM_LBUTTONUP, 0, at);
    const std::string log = scratch.file("opened.log");
    // The shell runs the batch file in another process, so the log may come late: up to 100 waits
    // of 100 ms, about 10 seconds.
    for (int wait = 0; wait < 100 && readFileBytes(log) == "<missing>"; ++wait)
        Sleep(100);
    Sleep(1500);  // time for a second opening to show, if there were one
    EXPECT_EQ(readFileBytes(log), "opened\r\n");
}

TEST(HeaderPanel, TitleLeavesTheExplanationsTopRowsAlone)
{
    // The title (y 3 to 20) overlaps the explanation's first rows (from y 19), where the accent of
    // a capital sits. This title has no descenders, so only the explanation inks those rows.
    Panel panel(kKindText);
    // The literal is split because a hex escape takes every hex digit after it: "\xC9" followed
    // directly by "c" would be read as one longer number.
    SetWindowTextA(panel.item(kExplanationLabelId), "\xC9\xC9\xC9 \xC9"
                                                    "crivez la r\xE9ponse.");
    // Taken at the creation size and still valid at both widths, where the title is 569 and 350
    // pixels wide and so still covers x 110 to 299.
    const RECT overlap = titleOverExplanation(panel);
    ASSERT_FALSE(IsRectEmpty(&overlap));
    for (int width : {919, 700}) {
        panel.resizeClient(width);
        paintNow();
        EXPECT_EQ(pixelsNotOwnedBy(panel, panel.item(kExplanationLabelId), overlap), 0)
            << "panel width " << width;
    }
}

TEST(HeaderPanel, TitleKeepsItsDescendersOverTheExplanation)
{
    // The other way round: the explanation, repainted at every resize, must not leave the title's
    // descenders cut.
    Panel panel(kKindText);
    SetWindowTextA(panel.item(kTitleLabelId), "pppp jjjj gggg");
    SetWindowTextA(panel.item(kExplanationLabelId), "");
    const RECT overlap = titleOverExplanation(panel);
    // One complete paint at 919 gives a correct start. The loop then leaves out paintNow, since a
    // forced repaint of everything would hide damage done by the resize's own painting. It begins
    // with 700 so that each step really changes the width.
    panel.resizeClient(919);
    paintNow();
    for (int width : {700, 919}) {
        panel.resizeClient(width);  // the panel repaints through its message loop, as it runs
        EXPECT_EQ(pixelsNotOwnedBy(panel, panel.item(kTitleLabelId), overlap), 0)
            << "panel width " << width;
    }
}
