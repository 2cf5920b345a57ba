#include "board/grid_cells_win.h"

// Call site for the grid cells of the picture, audio and video kinds; until they are built the
// grid holds no cells.
bool buildGridCell(QuizState*, HWND, BoardWindowState*, int)
{
    return true;
}
