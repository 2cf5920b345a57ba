#include "media/picture_loader_win.h"

// Call site for the picture loader, built with the pictures.
HBITMAP loadPicture(HINSTANCE, int, int, int) { return nullptr; }
void pictureSize(HBITMAP, int* width, int* height) { *width = 260; *height = 0; }
