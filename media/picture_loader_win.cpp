#include "media/picture_loader_win.h"

#include <ole2.h>
#include <olectl.h>

#include <cstring>
#include <new>

#include "content/package_format.h"
#include "media/picture_bytes.h"
#include "media/picture_fit_win.h"
#include "media/png_loader_win.h"

HBITMAP loadPicture(HINSTANCE module, int id, int boxWidth, int boxHeight)
{
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), kMediaResourceType);
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const BYTE* stored = loaded ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
    // Reached when the resource is missing and also when it cannot be loaded or locked.
    if (!stored)
        return loadPngPicture(module, id, boxWidth, boxHeight);
    DWORD size = SizeofResource(module, found);
    // The resource memory is read-only and must stay as it is for the next load: restore the
    // bytes into a working copy.
    BYTE* picture = new (std::nothrow) BYTE[size ? size : 1];
    if (!picture)
        return nullptr;
    exchangeNibbles(stored, picture, size);
    HBITMAP bitmap = decodePicture(picture, size);
    delete[] picture;
    return fitPicture(bitmap, boxWidth, boxHeight);
}

HBITMAP decodePicture(const BYTE* bytes, DWORD size)
{
    // COM is started around each decode, also when the media cells keep it running for the whole
    // run: a nested CoInitialize only counts up, and CoUninitialize counts down again.
    HRESULT com = CoInitialize(nullptr);
    HBITMAP copy = nullptr;
    // CreateStreamOnHGlobal needs a movable block, which has to be locked to get an address for
    // the copy.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    void* target = block ? GlobalLock(block) : nullptr;
    if (target) {
        std::memcpy(target, bytes, size);
        GlobalUnlock(block);
        IStream* stream = nullptr;
        // TRUE gives the block to the stream, whose last Release frees it; the block is freed by
        // hand only when no stream took it over.
        if (CreateStreamOnHGlobal(block, TRUE, &stream) != S_OK || !stream) {
            GlobalFree(block);
        } else {
            IPicture* picture = nullptr;
            HRESULT loaded = OleLoadPicture(stream, LONG(size), FALSE, IID_IPicture,
                                            reinterpret_cast<void**>(&picture));
            if (SUCCEEDED(loaded) && picture) {
                OLE_HANDLE handle = 0;
                picture->get_Handle(&handle);
                // The picture object destroys its own bitmap when released: keep a copy.
                copy = static_cast<HBITMAP>(
                    CopyImage(reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(handle)), IMAGE_BITMAP,
                              0, 0, 0));
                if (!copy) {
                    // Read at once, before another API call can overwrite the error code.
                    DWORD error = GetLastError();
                    char text[128];
                    wsprintfA(text, "%s plante avec l'erreur : %d\n", "CopyImage", int(error));
                    MessageBoxA(nullptr, text, "Information", MB_ICONINFORMATION);
                }
                picture->Release();
            }
            stream->Release();
        }
    } else if (block) {
        GlobalFree(block);
    }
    // S_FALSE, returned when COM already runs on this thread, also counts as success and needs its
    // matching CoUninitialize; a failed start must not be balanced.
    if (SUCCEEDED(com))
        CoUninitialize();
    return copy;
}

void pictureSize(HBITMAP bitmap, int* width, int* height)
{
    BITMAP info;
    if (!bitmap || !GetObjectA(bitmap, sizeof info, &info)) {
        *width = 260;
        *height = 0;
        return;
    }
    *width = info.bmWidth;
    *height = info.bmHeight < 0 ? -info.bmHeight : info.bmHeight;
}
