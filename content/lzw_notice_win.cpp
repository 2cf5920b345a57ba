/*
 * Shows a box without an owner window and waits for its closing.
 */
#include <windows.h>

#include "content/lzw.h"

void showLzwOutOfMemoryNotice()
{
    MessageBoxA(nullptr, "Impossible d'allouer la memoire", "information", MB_OK);
}
