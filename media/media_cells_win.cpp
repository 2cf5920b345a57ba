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

// True when the file holds exactly these bytes: replacing it then loses nothing.
bool fileHolds(const char* name, const unsigned char* bytes, DWORD size)
{
    HANDLE file = CreateFileA(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    bool same = GetFileSize(file, nullptr) == size;
    std::vector<unsigned char> held(same ? size : 0);
    DWORD read = 0;
    if (same && size > 0)
        same = ReadFile(file, held.data(), size, &read, nullptr) && read == size &&
               std::equal(held.begin(), held.end(), bytes);
    CloseHandle(file);
    return same;
}

// Creates the clip file under the name given, or, when a file the player did not write already
// has that name, under the first free numbered name beside it: a file the user keeps in the folder
// is never replaced.
HANDLE createClipFile(char* name, std::size_t nameSize, int id, const char* extension,
                      const unsigned char* bytes, DWORD size)
{
    const QuizState* state = quizState;
    const char* folder = state != nullptr ? state->mediaFolder : "";
    if (!formatClipFileName(name, nameSize, folder, id, extension))
        return INVALID_HANDLE_VALUE;
    for (int n = 1; n <= kMaxNumberedNames; ++n) {
        if (n > 1) {
            char numbered[16];
            wsprintfA(numbered, "%d-%d", id, n);
            char withNumber[kTextSize];
            wsprintfA(withNumber, "%szibel%s.%s", folder, numbered, extension);
            lstrcpynA(name, withNumber, static_cast<int>(nameSize));
        }
        HANDLE file = CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE)
            return file;
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS)
            return INVALID_HANDLE_VALUE;
        // A copy of this very clip, left by an earlier run: writing it again changes nothing.
        if (fileHolds(name, bytes, size))
            return CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    return INVALID_HANDLE_VALUE;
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

// A failure (no name yet, a player still holding the file) is ignored. A file that is gone has
// its name forgotten: a file put there later under that name is not the player's to delete.
void deleteCurrentClip()
{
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
    HANDLE file = createClipFile(name, sizeof name, id, clipExtension(bytes, size), bytes, size);
    DWORD written = 0;
    const bool ok = file != INVALID_HANDLE_VALUE &&
                    (size == 0 || WriteFile(file, bytes, size, &written, nullptr)) &&
                    written == size;
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    if (!ok) {
        // A player pointed at a missing or cut file plays nothing or garbage: say so instead, and
        // leave no partial file behind.
        if (file != INVALID_HANDLE_VALUE)
            DeleteFileA(name);
        showClipMessage(mediaType,
                        "Impossible d'\xE9"
                        "crire le fichier audio dans le dossier courant.",
                        "Impossible d'\xE9"
                        "crire le fichier vid\xE9o dans le dossier courant.");
        return false;
    }
    lstrcpynA(media.currentClipFile, name, kTextSize);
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
