/*
 * Builds the controls of one grid cell per call and fills them from the quiz and the progress
 * file. BoardWindowState carries what passes between calls: the current row's pictures, the row's
 * top and the read position in the progress file. Calls must therefore come in ascending question
 * order: a row's first cell loads its pictures and sets its height, and its third cell moves the
 * layout cursor on. Within a picture cell the static is created first, the answers are judged
 * next, and the question picture is put in last.
 */
#include "board/grid_cells_win.h"

#include "board/answer_field_win.h"
#include "board/grid_geometry.h"
#include "board/answer_judge_win.h"
#include "content/package_format.h"
#include "judge/hint_effects.h"
#include "media/media_cells_win.h"
#include "media/picture_loader_win.h"

namespace {

HWND createPlaced(HWND board, const char* className, const char* text, DWORD style,
                  const ControlPlace& place, int id)
{
    return createBoardControl(board, className, text, style, place.x, place.y, place.width,
                              place.height, id);
}

// The stock font belongs to the system, so no control or caller has to delete it.
void useGuiFont(HWND control)
{
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
                 TRUE);
}

// At the row's first cell: the three question pictures of the row, whether or not its other
// questions exist, and the row's height from the tallest of them.
void loadRowPictures(QuizState* state, BoardWindowState* build, int j, int row)
{
    HINSTANCE module = GetModuleHandleA(nullptr);
    int heights[kGridColumns];
    for (int c = 0; c < kGridColumns; ++c) {
        // j is the row's first question here, so j + c runs through the row: for question 4 it
        // loads the pictures of 4, 5 and 6.
        build->rowPictures[c] =
            loadPicture(module, kQuestionMediaBase + j + c, kPictureBoxSide, kPictureBoxSide);
        int width = 0;
        pictureSize(build->rowPictures[c], &width, &heights[c]);
    }
    // The row's other cells read this height when they are built, and the hiding rules use it
    // later to move controls up.
    state->rowHeights[row] = rowHeightOf(heights);
}

// Deletes the pictures loaded for cells that the quiz does not have.
void discardRowPictures(BoardWindowState* build)
{
    for (HBITMAP& picture : build->rowPictures) {
        if (picture != nullptr)
            DeleteObject(picture);
        // Clearing the entry keeps a later call from deleting the same bitmap twice.
        picture = nullptr;
    }
}

// Sizes the static from the loaded picture, so it must run while rowPictures still holds the
// cell's bitmap; giveQuestionPicture empties that entry.
HWND createPictureStatic(HWND board, BoardWindowState* build, int j, int cellX, int rowTop,
                         int rowHeight)
{
    int w = 0, h = 0;
    pictureSize(build->rowPictures[gridColumn(j)], &w, &h);
    return createPlaced(board, "Static", nullptr,
                        WS_CHILD | WS_VISIBLE | WS_BORDER | SS_BITMAP | SS_CENTERIMAGE,
                        picturePlace(cellX, rowTop, rowHeight, w, h), kPictureStaticBase + j);
}

// The judge has already put the answer picture there when restored answers solve the question;
// the question picture then goes unused.
void giveQuestionPicture(HWND picture, BoardWindowState* build, int column)
{
    HBITMAP bitmap = build->rowPictures[column];
    // The entry is cleared first, so that discardRowPictures cannot delete a bitmap the static is
    // showing.
    build->rowPictures[column] = nullptr;
    if (bitmap == nullptr)
        return;
    // A bitmap that does not go into the static is deleted here, because its entry is already
    // empty and nothing else would free it.
    if (picture != nullptr && SendMessageA(picture, STM_GETIMAGE, IMAGE_BITMAP, 0) == 0)
        SendMessageA(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
    else
        DeleteObject(bitmap);
}

// Creates the hint label with either a word count or the hint itself. The word count is visible
// from the start; the hint text would give help too early, so that label starts hidden. A missing
// question gets an empty hint.
void createHintLabel(QuizState* state, HWND board, const QuestionNode* node, int j, int cellX,
                     int top)
{
    char text[kTextSize];
    const bool countsWords = hintLabelsCountWords(state->hintMode);
    if (countsWords)
        wordCountHint(node != nullptr ? node->answer1 : "", text, sizeof text);
    else
        copyText(text, node != nullptr ? node->hint : "");
    HWND label = createPlaced(board, "Static", text, WS_CHILD | WS_VISIBLE | SS_CENTER,
                              hintLabelPlace(cellX, top), kHintLabelBase + j);
    useGuiFont(label);
    if (!countsWords)
        ShowWindow(label, SW_HIDE);
}

// Answer field and status label of one slot, filled from the next progress line and judged. A
// second slot whose accepted answer is "-" is not asked: it holds "-", hidden, and its progress
// line is dropped.
void createAnswerSlot(QuizState* state, HWND board, BoardWindowState* build,
                      const CellKindLayout& layout, const QuestionNode* node, int j, int cellX,
                      int top, int slot)
{
    // Any slot count but 2 means one slot. buildGridCell and the relayout of solved cells use the
    // same rule, so they arrive at the same answer indexes.
    const int slots = state->slotsPerQuestion == 2 ? 2 : 1;
    const int n = answerIndex(j, slot, slots);
    const AnswerPlaces places = answerPlaces(layout, cellX, top, slots, slot);
    char line[kProgressLineMax + 1];
    // The line is read even when the slot is not asked: lines belong to fields by position alone,
    // and a skipped read would give every later field its predecessor's text.
    readProgressLine(&build->progress.reader, line);
    const bool unasked = slot == 2 && node != nullptr && lstrcmpA(node->answer2, "-") == 0;
    HWND field = createAnswerField(state, board, n, places.field.x, places.field.y,
                                   places.field.width, places.field.height, unasked ? "-" : line);
    HWND status = createStatusLabel(board, n, places.status.x, places.status.y, places.status.width,
                                    places.status.height);
    if (slots == 2)
        useGuiFont(status);
    if (unasked) {
        ShowWindow(field, SW_HIDE);
        ShowWindow(status, SW_HIDE);
    }
    subclassAnswerField(field);
    // Judging comes last, once the field holds its restored text and the status label exists.
    judgeAnswer(state, board, answerFieldId(n));
}

void createMediaButton(HWND board, int id, const ControlPlace& place, HICON icon)
{
    HWND button =
        createPlaced(board, "Button", "",
                     WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_ICON | BS_DEFPUSHBUTTON, place, id);
    // The button does not take ownership of the icon, so the cells can share one handle, which
    // must outlive the buttons.
    SendMessageA(button, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon));
}

}  // namespace

// Lays the cell out downwards from the row top: picture or player first, then the answer area with
// labels, fields and buttons. A kind without a grid layout or a number outside 1 to kMaxQuestions
// builds nothing and still returns true, so it does not count as a failure.
bool buildGridCell(QuizState* state, HWND board, BoardWindowState* build, int j)
{
    const CellKindLayout* layout = cellKindLayout(state->kind);
    // rowHeights, cellState and the media identifiers end at question 96.
    if (layout == nullptr || j < 1 || j > kMaxQuestions)
        return true;
    const int slots = state->slotsPerQuestion == 2 ? 2 : 1;
    const int column = gridColumn(j);
    const int row = gridRow(j);
    const int cellX = cellLeft(column, slots);
    const int y = build->layoutY;
    const QuestionNode* node = questionAt(state, j - 1);

    HWND picture = nullptr;
    if (layout->picture) {
        if (column == 0)
            loadRowPictures(state, build, j, row);
        picture = createPictureStatic(board, build, j, cellX, y, state->rowHeights[row]);
    } else {
        HWND host =
            createPlaced(board, "Static", nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER,
                         {cellX, y, layout->hostWidth, layout->hostHeight}, kPictureStaticBase + j);
        if (!createCellPlayer(board, host, j))
            return false;
    }
    // Only picture rows add a row height; for audio and video the layout's own offset already
    // places the answer area.
    const int top = answerTop(*layout, y, layout->picture ? state->rowHeights[row] : 0);

    if (slots == 2 && column == 0) {
        // These labels share one control id, so their handles are kept per row; shiftCell needs
        // them to move the right pair.
        HWND* labels = build->slotLabels[row];
        labels[0] = createPlaced(board, "Static", state->slotLabel1, WS_CHILD | WS_VISIBLE,
                                 slotLabelPlace(1, top), kSlotLabelId);
        labels[1] = createPlaced(board, "Static", state->slotLabel2, WS_CHILD | WS_VISIBLE,
                                 slotLabelPlace(2, top), kSlotLabelId);
        useGuiFont(labels[0]);
        useGuiFont(labels[1]);
    }
    char number[16];
    wsprintfA(number, "%d.", j);
    createPlaced(board, "Static", number, WS_CHILD | WS_VISIBLE | SS_RIGHT,
                 numberLabelPlace(cellX, top), kNumberLabelId + j);
    if (hasHintLabels(state->hintMode))
        createHintLabel(state, board, node, j, cellX, top);
    for (int slot = 1; slot <= slots; ++slot)
        createAnswerSlot(state, board, build, *layout, node, j, cellX, top, slot);

    if (layout->picture) {
        giveQuestionPicture(picture, build, column);
    } else {
        createMediaButton(board, kPlayButtonBase + j, playButtonPlace(cellX, top), build->playIcon);
        createMediaButton(board, kStopButtonBase + j, stopButtonPlace(cellX, top), build->stopIcon);
    }

    const int bandBottom = top + answerBandHeight(state->hintMode);
    if (column == 0) {
        state->contentWidth = 890;
        // Set by the row's first cell, so a last row of only one or two cells still counts towards
        // the scrollable height.
        state->contentHeight = bandBottom;
    }
    // The cursor waits for the third cell, so all cells of a row share one top. The next row
    // starts 140 below the answer area's top with hint labels, otherwise 60.
    if (column == kGridColumns - 1)
        build->layoutY = bandBottom;
    // With 4 questions, cell 4 also loads pictures 5 and 6, which no cell will take; they are
    // freed here.
    if (j == state->questionCount || j == kMaxQuestions)
        discardRowPictures(build);
    return true;
}
