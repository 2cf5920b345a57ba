/*
 * Opens the text-question board in a real window and checks the controls, sizes and colours it
 * ends up with. The tests fill the host's state record first and then call open, because the board
 * is laid out from that record while it opens. Afterwards they find the child windows by control
 * identifier, compare their places, texts and styles, and read the content size back from the same
 * record. The colour tests send the board the colour messages themselves, with a device context of
 * their own, so nothing has to be painted.
 */
#include <gtest/gtest.h>

#include "tests/board/support/board_host_win.h"

namespace {

struct Box {
    int x, y, width, height;
};

::testing::AssertionResult placedAt(HWND control, Box want)
{
    // GetDlgItem answers null for an identifier the board lacks, so a missing control fails here
    // with its own message and no rectangle is asked of it.
    if (control == nullptr)
        return ::testing::AssertionFailure() << "no such control";
    RECT r = childRect(control);
    // A RECT holds edges, not sizes: a label from left 26 to right 45 is 19 wide.
    Box have{r.left, r.top, r.right - r.left, r.bottom - r.top};
    if (have.x == want.x && have.y == want.y && have.width == want.width &&
        have.height == want.height)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "have (" << have.x << "," << have.y << ") " << have.width << "x" << have.height
           << ", want (" << want.x << "," << want.y << ") " << want.width << "x" << want.height;
}

// The style comes back whole; callers mask out the bits they care about, so bits the system adds
// do not disturb the comparison.
LONG styleOf(HWND window)
{
    return GetWindowLongA(window, GWL_STYLE);
}

}  // namespace

// Checks every control of three rows: the four columns stand at x 26, 50, 610 and 790, and the row
// number is the only thing that changes from row to row.
TEST(BoardTextRows, ThreeQuestionsWithoutProgressFile)
{
    ScratchDirectory scratch;
    BoardHost host;
    host.state.questionCount = 3;
    addQuestions(&host.state, 3);
    host.open(940, 400);  // wide enough for the whole content: no scrolling sideways

    std::vector<HWND> numbers = childrenWithId(host.board, 2000);
    std::vector<HWND> questions = childrenWithId(host.board, 3000);
    // These two stop the test on a wrong count, since the loop below indexes both vectors without
    // a check.
    ASSERT_EQ(numbers.size(), 3u);
    ASSERT_EQ(questions.size(), 3u);
    for (int j = 1; j <= 3; ++j) {
        // Rows are 25 apart and the first starts at 5, so row 3 is at 5 + 25 * 2 = 55. The number
        // label sits 2 lower than its row, at 7 for the first one.
        const int y = 5 + 25 * (j - 1);
        SCOPED_TRACE("row " + std::to_string(j));
        HWND number = numbers[j - 1];
        HWND question = questions[j - 1];
        HWND field = host.field(j);
        HWND status = GetDlgItem(host.board, 5000 + j);
        EXPECT_TRUE(placedAt(number, {26, y + 2, 19, 17}));
        EXPECT_TRUE(placedAt(question, {50, y, 550, 20}));
        EXPECT_TRUE(placedAt(field, {610, y, 170, 20}));
        EXPECT_TRUE(placedAt(status, {790, y, 100, 20}));
        EXPECT_EQ(windowText(number), std::to_string(j) + ".");
        EXPECT_EQ(windowText(question), "Question " + std::to_string(j));
        EXPECT_EQ(windowText(field), "");
        EXPECT_EQ(windowText(status), "?");

        // The static types are numbers in a shared field, not separate bits, so the whole
        // SS_TYPEMASK has to be cut out before comparing.
        EXPECT_EQ(styleOf(number) & SS_TYPEMASK, SS_RIGHT);
        EXPECT_EQ(styleOf(question) & (WS_BORDER | SS_CENTERIMAGE | SS_TYPEMASK),
                  WS_BORDER | SS_CENTERIMAGE | SS_CENTER);
        EXPECT_EQ(styleOf(field) & (WS_TABSTOP | ES_AUTOHSCROLL | ES_CENTER),
                  WS_TABSTOP | ES_AUTOHSCROLL | ES_CENTER);
        EXPECT_EQ(SendMessageA(field, EM_GETLIMITTEXT, 0, 0), 80);
        EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(field, WM_GETFONT, 0, 0)),
                  host.state.boardFont);
        EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(question, WM_GETFONT, 0, 0)),
                  host.state.boardFont);
        EXPECT_NE(GetWindowLongPtrA(field, GWLP_WNDPROC), 0) << "subclassed";
    }
    // The status column ends at 790 + 100 = 890 and 10 more make 900; the height is 5 + 3 * 25 =
    // 80.
    EXPECT_EQ(host.state.contentWidth, 900);
    EXPECT_EQ(host.state.contentHeight, 80);
    EXPECT_EQ(GetNextDlgTabItem(host.board, nullptr, FALSE), host.field(1))
        << "the first answer field is the first tab stop";

    LOGFONTA font = {};
    GetObjectA(host.state.boardFont, sizeof font, &font);
    // A positive lfHeight asks for the height of the character cell; a negative one would ask for
    // the height of the characters themselves.
    EXPECT_EQ(font.lfHeight, 15);
    EXPECT_EQ(font.lfWeight, 100);
}

// The second slot adds 60 to the width, with or without questions: 900 becomes 960 and 20 becomes
// 80. Without rows the height is 0, so the top margin of 5 counts only when there is a row.
TEST(BoardTextRows, ContentSizeBySlotsKindAndCount)
{
    struct Row {
        int kind, slots, count, width, height;
    } rows[] = {
        {kKindText, 1, 3, 900, 80}, {kKindText, 2, 3, 960, 80}, {kKindText, 1, 0, 20, 0},
        {kKindText, 2, 0, 80, 0},   {7, 1, 3, 20, 0},  // an unknown kind builds nothing
    };
    // Each row gets a new host, since kind, slots and count have to be in the record before the
    // board opens.
    for (const Row& row : rows) {
        ScratchDirectory scratch;
        BoardHost host;
        host.state.kind = row.kind;
        host.state.slotsPerQuestion = row.slots;
        host.state.questionCount = row.count;
        addQuestions(&host.state, row.count);
        host.open(900, 400);
        SCOPED_TRACE("kind " + std::to_string(row.kind) + ", " + std::to_string(row.slots) +
                     " slots, " + std::to_string(row.count) + " questions");
        EXPECT_EQ(host.state.contentWidth, row.width);
        EXPECT_EQ(host.state.contentHeight, row.height);
        EXPECT_EQ(childrenWithId(host.board, 3000).size(),
                  row.kind == kKindText ? size_t(row.count) : 0u);
    }
}

TEST(BoardTextRows, ShortListRepeatsTheLastNodeAndEmptyListShowsNothing)
{
    ScratchDirectory scratch;
    {
        BoardHost host;
        host.state.questionCount = 4;
        // Two nodes stand against a count of four: the count decides how many rows are built, and
        // rows 3 and 4 show the text of node 2 again.
        addQuestions(&host.state, 2);
        host.open(900, 400);
        std::vector<HWND> questions = childrenWithId(host.board, 3000);
        ASSERT_EQ(questions.size(), 4u);
        EXPECT_EQ(windowText(questions[1]), "Question 2");
        EXPECT_EQ(windowText(questions[2]), "Question 2");
        EXPECT_EQ(windowText(questions[3]), "Question 2");
    }
    {
        // A failed load leaves the default count over an empty list.
        BoardHost host;
        host.state.questionCount = 2;
        host.open(900, 400);
        std::vector<HWND> questions = childrenWithId(host.board, 3000);
        ASSERT_EQ(questions.size(), 2u);
        EXPECT_EQ(windowText(questions[0]), "");
        // The row is complete even without a question: its answer field exists although the label
        // is blank.
        EXPECT_NE(host.field(2), nullptr);
    }
}

namespace {

// What the board answered to a colour query, together with what it left set in the device context.
struct Colours {
    INT_PTR brush;
    COLORREF text;
    COLORREF background;
    int mode;
};

// Plays the part of a static control about to paint: sends the board WM_CTLCOLORSTATIC with a
// memory context and reports the brush returned and the colours set.
Colours colourQuery(HWND board, HWND control)
{
    HDC dc = CreateCompatibleDC(nullptr);
    // These start values differ from the colours the tests expect from a rule, so a colour the
    // board leaves alone can be told from one it sets. OPAQUE does the same for the background
    // mode.
    SetTextColor(dc, RGB(1, 2, 3));
    SetBkColor(dc, RGB(4, 5, 6));
    SetBkMode(dc, OPAQUE);
    Colours c;
    c.brush = SendMessageA(board, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                           reinterpret_cast<LPARAM>(control));
    // The context has to be read before DeleteDC, which takes these settings with it.
    c.text = GetTextColor(dc);
    c.background = GetBkColor(dc);
    c.mode = GetBkMode(dc);
    DeleteDC(dc);
    return c;
}

}  // namespace

// The number turns black as soon as red or green is above 69 and is white otherwise: 69, 69, 255
// still gives white, while 0, 70, 0 gives black.
TEST(BoardColours, NumberLabelsAreBlackOrWhiteByRedAndGreen)
{
    struct Row {
        int red, green, blue;
        COLORREF want;
    } rows[] = {
        {50, 60, 200, RGB(255, 255, 255)}, {70, 0, 0, RGB(0, 0, 0)},  // red 70 exceeds 69
        {0, 0, 255, RGB(255, 255, 255)},                              // blue does not count
        {0, 70, 0, RGB(0, 0, 0)},          {69, 69, 255, RGB(255, 255, 255)},
    };
    for (const Row& row : rows) {
        ScratchDirectory scratch;
        BoardHost host;
        host.state.questionCount = 1;
        addQuestions(&host.state, 1);
        host.state.accentRed = row.red;
        host.state.accentGreen = row.green;
        host.state.accentBlue = row.blue;
        host.open(900, 400);
        SCOPED_TRACE("accent " + std::to_string(row.red) + "," + std::to_string(row.green) + "," +
                     std::to_string(row.blue));
        Colours c = colourQuery(host.board, childrenWithId(host.board, 2000).at(0));
        EXPECT_EQ(c.text, row.want);
        EXPECT_EQ(c.mode, TRANSPARENT);
        EXPECT_EQ(c.brush, reinterpret_cast<INT_PTR>(host.state.accentBrush));
    }
}

// One status window is given text after text, which shows that the board picks the colour from the
// label's text at the time of the message. Texts without a rule of their own, such as "Presque",
// get the hint brush, and so does "bravo", because case counts.
TEST(BoardColours, StatusLabelsAndQuestionTexts)
{
    ScratchDirectory scratch;
    BoardHost host;
    host.state.questionCount = 1;
    addQuestions(&host.state, 1);
    host.open(900, 400);
    HWND status = GetDlgItem(host.board, 5001);
    // This brush is kept in the board window's own state, while the other brushes compared here
    // are in the host's record.
    const INT_PTR solved = reinterpret_cast<INT_PTR>(boardWindowState(host.board)->solvedBrush);
    struct Row {
        const char* text;
        INT_PTR brush;
        COLORREF background;
    } rows[] = {
        {"Anagramme", reinterpret_cast<INT_PTR>(host.state.anagramBrush), RGB(255, 100, 0)},
        {"BRAVO", solved, RGB(0, 255, 0)},
        {"FAUX", reinterpret_cast<INT_PTR>(host.state.wrongBrush), RGB(255, 0, 0)},
        {"Presque", reinterpret_cast<INT_PTR>(host.state.hintBrush), RGB(255, 203, 38)},
        {"bravo", reinterpret_cast<INT_PTR>(host.state.hintBrush), RGB(255, 203, 38)},  // exact
    };
    for (const Row& row : rows) {
        SetWindowTextA(status, row.text);
        Colours c = colourQuery(host.board, status);
        EXPECT_EQ(c.brush, row.brush) << row.text;
        EXPECT_EQ(c.background, row.background) << row.text;
        EXPECT_EQ(c.text, RGB(1, 2, 3)) << row.text << ": the text keeps the context's colour";
    }
    // The rows compare brush handles only, so the colour inside the solved brush is read out
    // separately.
    LOGBRUSH solvedColour = {};
    GetObjectA(reinterpret_cast<HBRUSH>(solved), sizeof solvedColour, &solvedColour);
    EXPECT_EQ(solvedColour.lbColor, RGB(0, 255, 0));

    Colours question = colourQuery(host.board, childrenWithId(host.board, 3000).at(0));
    EXPECT_EQ(question.brush, reinterpret_cast<INT_PTR>(host.state.questionBrush));
    EXPECT_EQ(question.background, RGB(255, 255, 192));

    // "?" and the controls without a rule keep the system's colours.
    SetWindowTextA(status, "?");
    for (HWND plain : {status, host.board}) {
        Colours c = colourQuery(host.board, plain);
        // The start colour 1, 2, 3 is gone here: the system's default handling has put its own
        // window text colour into the context.
        EXPECT_EQ(c.text, GetSysColor(COLOR_WINDOWTEXT));
        for (HBRUSH ours : {host.state.accentBrush, host.state.wrongBrush, host.state.anagramBrush,
                            host.state.hintBrush, host.state.questionBrush})
            EXPECT_NE(c.brush, reinterpret_cast<INT_PTR>(ours));
        EXPECT_NE(c.brush, solved);
    }
    EXPECT_EQ(SendMessageA(host.board, WM_CTLCOLORDLG, 0, 0),
              reinterpret_cast<INT_PTR>(host.state.accentBrush));
}

TEST(BoardCleanUp, DestroyDeletesTheSolvedBrush)
{
    ScratchDirectory scratch;
    BoardHost host;
    host.state.questionCount = 1;
    addQuestions(&host.state, 1);
    host.open(900, 400);
    // The handle is copied before the window goes, because it is reached through the window's
    // state.
    HBRUSH solved = boardWindowState(host.board)->solvedBrush;
    ASSERT_EQ(GetObjectType(solved), static_cast<DWORD>(OBJ_BRUSH));
    DestroyWindow(host.board);
    // GetObjectType answers 0 for a handle that no longer names a GDI object, which is how the
    // deletion shows.
    EXPECT_EQ(GetObjectType(solved), 0u);
    EXPECT_EQ(host.state.boardWindow, nullptr);
}
