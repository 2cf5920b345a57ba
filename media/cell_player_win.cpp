#include "media/cell_player_win.h"

// Call site for the embedded players of audio and video cells; until they exist a cell has only
// its host static, and building goes on.
bool createCellPlayer(HWND, int)
{
    return true;
}
