#include "media/media_cells_win.h"

#include <ole2.h>
#include <wmp.h>

#include <algorithm>
#include <vector>

#include "content/package_format.h"
#include "content/quiz_state.h"
#include "media/clip_file.h"
#include "media/media_runtime_win.h"

namespace {

// {6BF52A52-394A-11D3-B153-00C04F79FAA6}: the Windows Media Player control.
constexpr CLSID kMediaPlayerClass = {0x6bf52a52,
                                     0x394a,
                                     0x11d3,
                                     {0xb1, 0x53, 0x00, 0xc0, 0x4f, 0x79, 0xfa, 0xa6}};
constexpr DWORD kPlayerClassContext = 7;  // in-process server and handler, local server
constexpr int kMaxNumberedNames = 99;     // zibel401.WAV, then zibel401-2.WAV ... -99

struct MediaCell {
    HWND hostWindow;
    IWMPPlayer* player;
    IWMPControls* controls;
};

// The cells of the one board, entry j - 1 for question j.
struct MediaCells {
    MediaCell cells[kMaxQuestions];
    int currentCell;                  // 0 until the first play
    char currentClipFile[kTextSize];  // the clip file written last, or empty
    HANDLE heldClip;                  // open on currentClipFile while it is current, or none
};

MediaCells media;

MediaCell* cellOf(int j)
{
    return j >= 1 && j <= kMaxQuestions ? &media.cells[j - 1] : nullptr;
}

void showClipMessage(int mediaType, const char* audio, const char* video)
{
    if (mediaType == 1)
        MessageBoxA(nullptr, audio, "Zibel", MB_OK);
    else if (mediaType == 2)
        MessageBoxA(nullptr, video, "Zibel", MB_OK);
}

// True when the file open as file holds exactly these bytes from its start.
bool fileHolds(HANDLE file, const unsigned char* bytes, DWORD size)
{
    if (GetFileSize(file, nullptr) != size)
        return false;
    std::vector<unsigned char> held(size);
    DWORD read = 0;
    return size == 0 || (ReadFile(file, held.data(), size, &read, nullptr) && read == size &&
                         std::equal(held.begin(), held.end(), bytes));
}

// The handle through which the player holds its clip file while it is current: read access and
// shared for reading only, so that the media runtime can open the file to play it while nothing
// else can write it or delete it, and another player sees that it is taken.
HANDLE openHeld(const char* name)
{
    return CreateFileA(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

enum class Claim {
    held,    // the file is the player's, open through the handle given back unless none could be
    taken,   // the name belongs to someone else: try the next one
    failed,  // the folder takes no clip file: every other name would fail alike
};

// Writes the clip to a new file of that name and holds it. The writing handle has write access,
// which a handle shared for reading only cannot stand beside; a reader that shares writing
// bridges the two, so that the file is never without a handle that denies its deletion.
Claim claimNewFile(const char* name, const unsigned char* bytes, DWORD size, HANDLE* held)
{
    HANDLE file = CreateFileA(name, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        // Access is also denied on a name whose file is being deleted while someone still holds
        // it; in a folder that takes no files it is denied on every name, and the search ends.
        const DWORD error = GetLastError();
        return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ||
                       error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED
                   ? Claim::taken
                   : Claim::failed;
    }
    DWORD written = 0;
    const bool complete =
        (size == 0 || WriteFile(file, bytes, size, &written, nullptr)) && written == size;
    HANDLE bridge = complete ? CreateFileA(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)
                             : INVALID_HANDLE_VALUE;
    CloseHandle(file);
    if (!complete) {
        DeleteFileA(name);  // no partial clip left behind
        return Claim::failed;
    }
    *held = openHeld(name);
    if (*held == INVALID_HANDLE_VALUE)
        *held = bridge;  // opened for writing by some other program meanwhile: keep the bridge
    else if (bridge != INVALID_HANDLE_VALUE)
        CloseHandle(bridge);
    return Claim::held;
}

// An existing file of that name may be taken when it holds this very clip and nothing holds it
// open against its deletion: a copy that a run which ended left behind. From the moment a player
// creates its file until it deletes it, it keeps a handle that does not share deletion, so the
// probe for delete access fails on a file in use. (The media runtime shares the file it plays for
// deletion, so its own handle would not tell.) The file is never written: its bytes are already
// the clip's.
Claim claimLeftover(const char* name, const unsigned char* bytes, DWORD size, HANDLE* held)
{
    constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    HANDLE reader = CreateFileA(name, GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (reader == INVALID_HANDLE_VALUE)
        return Claim::taken;
    HANDLE probe = fileHolds(reader, bytes, size)
                       ? CreateFileA(name, DELETE, kShareAll, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr)
                       : INVALID_HANDLE_VALUE;
    HANDLE own = INVALID_HANDLE_VALUE;
    if (probe != INVALID_HANDLE_VALUE) {
        CloseHandle(probe);
        own = openHeld(name);  // fails once someone has opened it for writing or deleted it
    }
    CloseHandle(reader);
    if (own == INVALID_HANDLE_VALUE)
        return Claim::taken;
    *held = own;
    return Claim::held;
}

// Writes the clip file under the name given and holds it open, or, when that name is taken, under
// the first free numbered name beside it. A name is taken by a file the player did not write (a
// file the user keeps in the folder is never replaced) and by a file that another process holds,
// such as the clip another player of the same quiz is playing. held is the handle that holds it.
// false when the folder takes no file or every name is taken.
bool createClipFile(char* name, std::size_t nameSize, int id, const char* extension,
                    const unsigned char* bytes, DWORD size, HANDLE* held)
{
    const QuizState* state = quizState;
    const char* folder = state != nullptr ? state->mediaFolder : "";
    if (!formatClipFileName(name, nameSize, folder, id, extension))
        return false;
    for (int n = 1; n <= kMaxNumberedNames; ++n) {
        if (n > 1) {
            char numbered[16];
            wsprintfA(numbered, "%d-%d", id, n);
            char withNumber[kTextSize];
            wsprintfA(withNumber, "%szibel%s.%s", folder, numbered, extension);
            lstrcpynA(name, withNumber, static_cast<int>(nameSize));
        }
        *held = INVALID_HANDLE_VALUE;
        Claim claim = claimNewFile(name, bytes, size, held);
        if (claim == Claim::taken)
            claim = claimLeftover(name, bytes, size, held);
        if (claim != Claim::taken)
            return claim == Claim::held;
    }
    return false;
}

// Stops the players of questions 1 to questionCount; cells without one are skipped.
void stopEveryPlayer()
{
    const QuizState* state = quizState;
    const int count = state != nullptr ? state->questionCount : 0;
    for (int k = 0; k < count && k < kMaxQuestions; ++k)
        if (media.cells[k].controls != nullptr)
            media.cells[k].controls->stop();
}

// Closes the player's own handle on its clip file, which denies the file's deletion.
void releaseHeldClip()
{
    if (media.heldClip != nullptr && media.heldClip != INVALID_HANDLE_VALUE)
        CloseHandle(media.heldClip);
    media.heldClip = nullptr;
}

// A failure (no name yet, a player still holding the file) is ignored. A file that is gone has
// its name forgotten: a file put there later under that name is not the player's to delete.
void deleteCurrentClip()
{
    releaseHeldClip();
    if (media.currentClipFile[0] != '\0' &&
        (DeleteFileA(media.currentClipFile) || GetLastError() == ERROR_FILE_NOT_FOUND))
        media.currentClipFile[0] = '\0';
}

}  // namespace

bool createCellPlayer(HWND board, HWND host, int j)
{
    MediaCell* cell = cellOf(j);
    if (cell == nullptr)
        return false;
    cell->hostWindow = host;
    // Without the hosting function of "atl.dll" COM is left off, so that the player cannot be
    // created. Some systems start COM on every thread with windows all the same (Wine's input
    // method support does), and the player would then come up with no cell to show it in: the
    // missing function counts as the failure it stands for.
    const AttachControlFunction attach = mediaAttachControl();
    IWMPPlayer* player = nullptr;
    const HRESULT created =
        attach == nullptr
            ? E_FAIL
            : CoCreateInstance(kMediaPlayerClass, nullptr, kPlayerClassContext,
                               __uuidof(IWMPPlayer), reinterpret_cast<void**>(&player));
    if (created != S_OK || player == nullptr) {
        MessageBoxA(board, "Erreur WindowsMediaPlater", "ZIBEL", MB_OK);
        return false;
    }
    cell->player = player;
    attach(reinterpret_cast<IUnknown*>(player), cell->hostWindow, nullptr);
    IWMPControls* controls = nullptr;
    player->get_controls(&controls);
    cell->controls = controls;
    BSTR none = SysAllocString(L"none");
    player->put_uiMode(none);
    SysFreeString(none);
    // The player starts a clip by itself as soon as it is given its URL, unless told not to; the
    // explicit play that follows does it anyway, and Wine's player fails when both happen.
    IWMPSettings* settings = nullptr;
    if (player->get_settings(&settings) == S_OK && settings != nullptr) {
        settings->put_autoStart(VARIANT_FALSE);
        settings->Release();
    }
    return true;
}

bool extractClip(int id, int mediaType)
{
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(id), kMediaResourceType);
    if (resource == nullptr)
        return false;
    const DWORD size = SizeofResource(module, resource);
    HGLOBAL loaded = LoadResource(module, resource);
    if (loaded == nullptr) {
        showClipMessage(mediaType, "Impossible de charger le fichier audio.",
                        "Impossible de charger le fichier vid\xE9o.");
        return false;
    }
    const unsigned char* bytes = static_cast<const unsigned char*>(LockResource(loaded));
    if (bytes == nullptr)
        return false;

    char name[kTextSize];
    HANDLE held = INVALID_HANDLE_VALUE;
    if (!createClipFile(name, sizeof name, id, clipExtension(bytes, size), bytes, size, &held)) {
        // A player pointed at a missing or cut file plays nothing or garbage: say so instead.
        showClipMessage(mediaType,
                        "Impossible d'\xE9"
                        "crire le fichier audio dans le dossier courant.",
                        "Impossible d'\xE9"
                        "crire le fichier vid\xE9o dans le dossier courant.");
        return false;
    }
    lstrcpynA(media.currentClipFile, name, kTextSize);
    media.heldClip = held;
    return true;
}

void playClip(int j)
{
    const QuizState* state = quizState;
    MediaCell* cell = cellOf(j);
    if (state == nullptr || cell == nullptr)
        return;
    stopEveryPlayer();
    deleteCurrentClip();
    media.currentCell = j;
    if (!extractClip(kQuestionMediaBase + j, state->kind - 1))
        return;
    if (cell->player == nullptr || cell->controls == nullptr)
        return;
    WCHAR wide[2 * kTextSize];
    if (MultiByteToWideChar(CP_ACP, 0, media.currentClipFile, -1, wide, 2 * kTextSize) == 0)
        return;
    BSTR url = SysAllocString(wide);
    cell->player->put_URL(url);
    SysFreeString(url);
    cell->controls->play();
}

void stopClip()
{
    MediaCell* cell = cellOf(media.currentCell);
    if (cell == nullptr || cell->controls == nullptr)
        return;
    cell->controls->stop();
    deleteCurrentClip();
}

void closeMediaCells()
{
    stopEveryPlayer();
    deleteCurrentClip();
}

void releaseCellPlayers()
{
    releaseHeldClip();
    for (MediaCell& cell : media.cells) {
        if (cell.controls != nullptr)
            cell.controls->Release();
        if (cell.player != nullptr)
            cell.player->Release();
        cell = MediaCell{};
    }
    media.currentCell = 0;
    media.currentClipFile[0] = '\0';
}

const char* currentClipFile()
{
    return media.currentClipFile;
}

int currentCell()
{
    return media.currentCell;
}

IWMPPlayer* cellPlayer(int j)
{
    const MediaCell* cell = cellOf(j);
    return cell != nullptr ? cell->player : nullptr;
}
