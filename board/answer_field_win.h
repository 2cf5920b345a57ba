#pragma once
#include <windows.h>
#include "content/quiz_state.h"

// Answer field 4000 + n: a centred single-line edit in boardFont taking at most 80 characters.
HWND createAnswerField(QuizState* state, HWND board, int n, int x, int y, int width, int height,
                       const char* text);
// Status label 5000 + n, reading "?" until the field is judged.
HWND createStatusLabel(HWND board, int n, int x, int y, int width, int height);

// Gives the field answerFieldProc; the standard edit procedure it replaces is kept with the field
// and gets every message answerFieldProc does not consume.
void subclassAnswerField(HWND field);

// Window procedure of every answer field: judges on Enter and when the focus leaves, scrolls the
// field into view when it takes the focus, pages the board with Page Up / Down and the arrows,
// fills the unsolved fields on F1 and saves on F2.
LRESULT CALLBACK answerFieldProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam);

// Selects the field's text and, unless it is already in view, scrolls the board so that its row
// stands near the top left.
void scrollFieldIntoView(HWND field);

// Copies the field's text into every field whose status does not read "BRAVO", moving the focus
// through each (so each is judged), then gives the focus back to the field.
void fillUnsolvedFields(HWND field);
