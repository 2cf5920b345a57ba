// The pieces of the player's run, in the order the entry point calls them. Each is a plain
// function so that tests can drive the real startup and shutdown on real windows.
#pragma once

#include <windows.h>

#include "content/quiz_state.h"

// The footer brush and the one quiz record, published through quizState.
void createSharedObjects();

// The main window, captioned with the quiz title, 930 x 600 and centred on the desktop; hidden.
HWND createMainWindow(HINSTANCE instance, const QuizState* state);

// Moves a window to the centre of the desktop, keeping its size and Z order.
void centreOnDesktop(HWND window);

// The header panel (template 1002, shown) and the board (template 1001, hidden yet) inside the
// main window; their handles are kept process-wide and in the record.
void createPanes(HINSTANCE instance, HWND mainWindow, QuizState* state);

// Shows the main window and the board, and brings the board to its top.
void showPlayer(HWND mainWindow);

// Runs until the quit message (its exit code is returned) or a GetMessageA failure (0). The board
// gets the first look at every message, for its dialog keys.
int runMessageLoop();

// Releases everything startup made, after the loop: header panel, media runtime, footer brush,
// then the quiz record.
void shutdownPlayer(HWND mainWindow);
