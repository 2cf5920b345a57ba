#pragma once
#include <windows.h>
#include "board/progress_file.h"
#include "content/quiz_state.h"

// Full path of the running executable, then only its file name (buffer of MAX_PATH characters).
void executableFileName(char* buffer);
// The executable's file name with "txt" over its last three characters; no folder, so the file
// lives in the current directory (buffer of MAX_PATH characters).
void progressFileName(char* buffer);

// Writes the progress file from the board's answer fields. The new contents go to a file beside
// the old one, which then replaces the old file in one step, so a failed or interrupted save keeps
// the previous answers. In a folder that takes no new file (or no rename) the file is rewritten in
// place instead. When the file cannot be written the user is told so in a message box.
void saveProgress(QuizState* state);

// The save made when the window closes. When the file cannot be written the user chooses in a
// message box between closing anyway (the typed answers are lost) and staying, which is the
// default button; false means stay.
bool saveProgressBeforeClosing(QuizState* state);

// The same without the message box; false when the file could not be written.
bool writeProgressFile(QuizState* state);

// The progress file opened and mapped for reading while the board is built. With no file, or one
// that cannot be mapped, the reader has nothing to read and every line is empty.
struct ProgressFileView {
    HANDLE file;
    HANDLE mapping;
    ProgressReader reader;
};
void openProgressFile(ProgressFileView* progress);
void closeProgressFile(ProgressFileView* progress);
