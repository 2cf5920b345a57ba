#pragma once
#include <windows.h>

// Loads picture "IMG" id (or the raw-data PNG of that number) fitted into the box; null for none.
HBITMAP loadPicture(HINSTANCE module, int id, int boxWidth, int boxHeight);
// Width and height of a bitmap; 260 x 0 for none.
void pictureSize(HBITMAP bitmap, int* width, int* height);

// Decodes a BMP, JPEG or GIF file held in memory with the system picture decoder into an
// independent bitmap, or null.
HBITMAP decodePicture(const BYTE* bytes, DWORD size);
