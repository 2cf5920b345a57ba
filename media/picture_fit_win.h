#pragma once
#include <windows.h>

// A new screen-compatible bitmap holding the picture scaled to fit the box, keeping its
// proportions (enlarged too when smaller); the bitmap passed in is deleted. Null gives null. Both
// picture paths, the system decoder's and the PNG decoder's, end here.
HBITMAP fitPicture(HBITMAP bitmap, int boxWidth, int boxHeight);
