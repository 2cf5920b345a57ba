/*
 * Runs the board dialog from creation to destruction: it builds the question cells, colours the
 * labels, and passes scrolling and media clicks to their handlers. Each board has a
 * BoardWindowState, allocated in buildBoard, kept in DWLP_USER and deleted on WM_NCDESTROY;
 * boardWindowState reads it back and gives null outside that span. The quiz itself lives in the
 * shared quizState, which is read afresh for each message and may be null. Cells are built between
 * opening and closing the progress file, with score counting put off until all are done.
 */
#include "board/board_dialog_win.h"

#include "board/board_scroll_win.h"
#include "board/grid_cells_win.h"
#include "board/label_colour.h"
#include "board/score_counter_win.h"
#include "board/text_rows_win.h"
#include "content/gdi_colours.h"
#include "judge/status_colour.h"
#include "media/media_cells_win.h"

namespace {

bool inRange(int id, int first, int last)
{
    return id >= first && id <= last;
}

// Colours a static of the board; 0 leaves it to the system's default colours.
INT_PTR colourStatic(QuizState* state, BoardWindowState* board, HDC dc, HWND control)
{
    const int id = GetDlgCtrlID(control);
    if (inRange(id, kNumberLabelId, kNumberLabelId + kMaxQuestions) || id == kSlotLabelId ||
        inRange(id, kHintLabelBase + 1, kHintLabelBase + kMaxQuestions)) {
        // Transparent text over accentBrush blends in, because WM_CTLCOLORDLG paints the dialog
        // with the same brush.
        SetTextColor(dc, labelTextColour(state));
        SetBkMode(dc, TRANSPARENT);
        return reinterpret_cast<INT_PTR>(state->accentBrush);
    }
    // The text cell takes the fill colour, so each verdict reads as one solid block.
    HBRUSH fill = nullptr;
    COLORREF background = 0;
    // The range covers two labels per question, enough for quizzes with two slots. The colour
    // follows from the label's current text at each repaint, so no verdict has to be stored for
    // it.
    if (inRange(id, statusLabelId(1), statusLabelId(2 * kMaxQuestions))) {
        char text[kTextSize] = "";
        GetWindowTextA(control, text, kTextSize);
        const StatusFill kind = statusFillFor(text);
        switch (kind) {
        case kStatusFillNone: return 0;
        case kStatusFillAnagram: fill = state->anagramBrush; break;
        case kStatusFillSolved: fill = board->solvedBrush; break;
        case kStatusFillWrong: fill = state->wrongBrush; break;
        case kStatusFillHint: fill = state->hintBrush; break;
        }
        background = statusFillColour(kind);
    } else if (id == kQuestionTextId) {
        fill = state->questionBrush;
        background = rgbValue(kQuestionColour);
    }
    // Reached by ids outside the ranges and by a brush that is null, as solvedBrush is after
    // releaseBoard.
    if (fill == nullptr)
        return 0;
    SetBkColor(dc, background);
    return reinterpret_cast<INT_PTR>(fill);
}

// The play and stop buttons of audio and video cells: a click on play button 6000 + j plays cell
// j, one on any stop button stops the current cell. The whole wParam is compared, so only a click
// (notification code 0) counts; anything else does nothing.
void handleMediaCommand(const QuizState* state, WPARAM wParam)
{
    if (state == nullptr || (state->kind != kKindAudio && state->kind != kKindVideo))
        return;
    // The high word of wParam is the notification code. Play button 6003 clicked gives 6003 and
    // plays cell 3, while the same id with code 5 gives 333683, which is in neither range.
    if (wParam >= static_cast<WPARAM>(kPlayButtonBase + 1) &&
        wParam <= static_cast<WPARAM>(kPlayButtonBase + kMaxQuestions))
        playClip(static_cast<int>(wParam) - kPlayButtonBase);
    else if (wParam >= static_cast<WPARAM>(kStopButtonBase + 1) &&
             wParam <= static_cast<WPARAM>(kStopButtonBase + kMaxQuestions))
        stopClip();
}

void buildBoard(QuizState* state, HWND board)
{
    BoardWindowState* own = new BoardWindowState();
    // Stored before any cell is built, because judgeAnswer looks it up to learn that building is
    // under way.
    SetWindowLongPtrA(board, DWLP_USER, reinterpret_cast<LONG_PTR>(own));
    state->boardWindow = board;

    own->solvedBrush = CreateSolidBrush(rgbValue(kSolvedColour));
    state->contentWidth = 0;
    state->contentHeight = 0;
    own->layoutY = 5;
    if (state->kind == kKindAudio || state->kind == kKindVideo) {
        HINSTANCE module = GetModuleHandleA(nullptr);
        // LoadIconA returns shared icons, so releaseBoard has nothing to destroy for them.
        own->playIcon = LoadIconA(module, MAKEINTRESOURCEA(1004));
        own->stopIcon = LoadIconA(module, MAKEINTRESOURCEA(1005));
    }
    openProgressFile(&own->progress);
    // The font has to exist before the cells, whose answer fields are given it on creation.
    createBoardFont(state);

    bool complete = true;
    own->building = true;
    // A grid cell that reports failure ends the loop; the progress file is still closed, but the
    // final width and the scroll ranges are skipped.
    for (int j = 1; j <= state->questionCount && complete; ++j) {
        if (state->kind == kKindText)
            buildTextRow(state, board, own, j);
        else if (state->kind >= kKindPicture && state->kind <= kKindVideo)
            complete = buildGridCell(state, board, own, j);
    }
    own->building = false;
    // Answers judged during the loop only set countPending, so however many there were, the score
    // is counted once.
    if (own->countPending)
        updateScore(state, board);
    if (complete)
        state->contentWidth += state->slotsPerQuestion == 2 ? 80 : 20;
    closeProgressFile(&own->progress);
    if (complete)
        updateScrollRanges(state, board);
}

void releaseBoard(HWND board)
{
    BoardWindowState* own = boardWindowState(board);
    if (own != nullptr && own->solvedBrush != nullptr) {
        DeleteObject(own->solvedBrush);
        // Both WM_CLOSE and WM_DESTROY come here, so the handle is cleared to keep the second call
        // from deleting it again.
        own->solvedBrush = nullptr;
    }
}

}  // namespace

void createBoardFont(QuizState* state)
{
    LOGFONTA font = {};
    // A positive height is the height of the whole character cell, internal leading included.
    font.lfHeight = 15;
    font.lfWeight = 100;
    state->boardFont = CreateFontIndirectA(&font);
}

BoardWindowState* boardWindowState(HWND board)
{
    return reinterpret_cast<BoardWindowState*>(GetWindowLongPtrA(board, DWLP_USER));
}

HWND createBoardControl(HWND board, const char* className, const char* text, DWORD style, int x,
                        int y, int width, int height, int id)
{
    // For a child window the menu parameter carries the control id, which is how GetDlgItem and
    // GetDlgCtrlID find it later.
    return CreateWindowExA(0, className, text, style, x, y, width, height, board,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleA(nullptr), nullptr);
}

INT_PTR CALLBACK boardDialogProc(HWND board, UINT message, WPARAM wParam, LPARAM lParam)
{
    QuizState* state = quizState;
    switch (message) {
    case WM_INITDIALOG:
        if (state != nullptr)
            buildBoard(state, board);
        return TRUE;
    // The size message can arrive before buildBoard has stored its state, hence the second test.
    case WM_SIZE:
        if (state != nullptr && boardWindowState(board) != nullptr)
            handleBoardResize(state, board);
        return 0;
    case WM_HSCROLL: handleScrollRequest(board, SB_HORZ, LOWORD(wParam)); return 0;
    case WM_VSCROLL: handleScrollRequest(board, SB_VERT, LOWORD(wParam)); return 0;
    case WM_MOUSEWHEEL:
        // Handled here: left to the default handling, the turn would also climb to the main
        // window, which forwards wheel turns to the board a second time.
        postWheelScroll(board, wParam);
        // A dialog procedure returns TRUE for "handled" and leaves the message's own result in
        // DWLP_MSGRESULT.
        SetWindowLongPtrA(board, DWLP_MSGRESULT, 0);
        return TRUE;
    case WM_COMMAND: handleMediaCommand(state, wParam); return 0;
    // The colour messages are an exception to that rule: the brush itself is returned, and 0 asks
    // for the default colours.
    case WM_CTLCOLORDLG:
        return state != nullptr ? reinterpret_cast<INT_PTR>(state->accentBrush) : 0;
    case WM_CTLCOLORSTATIC: {
        BoardWindowState* own = boardWindowState(board);
        if (state == nullptr || own == nullptr)
            return 0;
        return colourStatic(state, own, reinterpret_cast<HDC>(wParam),
                            reinterpret_cast<HWND>(lParam));
    }
    case WM_PAINT:
    case WM_ERASEBKGND:
    case WM_NCPAINT: return DefWindowProcA(board, message, wParam, lParam);
    case WM_DESTROY:
        releaseBoard(board);
        closeMediaCells();
        releaseCellPlayers();
        return 0;
    case WM_CLOSE:
        releaseBoard(board);
        closeMediaCells();
        return 0;
    // The last message a window gets, after its children are gone, so their final messages could
    // still find the state.
    case WM_NCDESTROY: {
        BoardWindowState* own = boardWindowState(board);
        SetWindowLongPtrA(board, DWLP_USER, 0);
        // Another board may have taken the place already, and its handle must not be wiped.
        if (state != nullptr && state->boardWindow == board)
            state->boardWindow = nullptr;
        delete own;
        return 0;
    }
    default: return 0;
    }
}
