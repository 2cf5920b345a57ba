#include "board/progress_file_win.h"

// Call site for the progress file writer, built with the board.
void saveProgress(QuizState*) {}
