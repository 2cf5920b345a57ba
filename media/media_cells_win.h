// The audio and video cells: one embedded media player per cell, and the play and stop buttons.
// Only one clip plays at a time; it is written to a file that the player opens, held open by this
// process while it is current (so no other player takes it or deletes it), and deleted on the next
// play, on stop and when the board closes.
#pragma once

#include <windows.h>

// Creates the player of cell j of the board inside the cell's host static (the board's picture
// static of question j). On failure it tells the user and returns false: the board then ends its
// construction.
bool createCellPlayer(HWND board, HWND host, int j);

// Stops every player, deletes the previous clip file, writes cell j's clip and plays it.
void playClip(int j);

// Stops the cell whose clip was started last and deletes its file; nothing before any play.
void stopClip();

// The board's closing: stops every player, so that none still holds the clip file, and deletes the
// clip file written last.
void closeMediaCells();

// Releases every cell's player; the board calls it as its windows go.
void releaseCellPlayers();

// Writes clip resource id to its clip file and makes it the current one. mediaType 1 is audio, 2
// video (for the messages). The file goes under a numbered name when its own name is taken by a
// file this player did not write or by one another process holds open. false when there is no
// such resource or it cannot be loaded or written.
bool extractClip(int id, int mediaType);

// The name of the clip file written last, until it is deleted; empty before the first play.
const char* currentClipFile();

// The cell whose clip was started last (0 before the first play), and cell j's player, or null.
int currentCell();
struct IWMPPlayer* cellPlayer(int j);
