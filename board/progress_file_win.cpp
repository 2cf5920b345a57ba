#include "board/progress_file_win.h"

#include <string>

#include "board/board_ids.h"

namespace {

const char kSaveFailedText[] = "Les r\xE9ponses n'ont pas pu \xEAtre enregistr\xE9"
                               "es dans le fichier %s.";
const char kCloseAnywayText[] = "\n\nFermer quand m\xEAme ? Les r\xE9ponses tap\xE9"
                                "es seront perdues.";

// Creates the file for writing, replacing any file of that name.
HANDLE createForWriting(const char* name)
{
    return CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

// Writes all the bytes to the file, flushes and closes it; false when any step fails.
bool writeAndClose(HANDLE file, const std::string& bytes)
{
    DWORD written = 0;
    bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
              written == bytes.size();
    ok = FlushFileBuffers(file) && ok;
    ok = CloseHandle(file) && ok;
    return ok;
}

}  // namespace

void executableFileName(char* buffer)
{
    DWORD length = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    if (length >= MAX_PATH)
        length = MAX_PATH - 1;
    buffer[length] = '\0';
    keepFileNamePart(buffer);
}

void progressFileName(char* buffer)
{
    executableFileName(buffer);
    toProgressFileName(buffer, MAX_PATH);
}

bool writeProgressFile(QuizState* state)
{
    // Without a board there are no fields to read: writing would replace the saved answers with
    // empty lines.
    if (state->boardWindow == nullptr || !IsWindow(state->boardWindow))
        return true;
    const int fields = state->slotsPerQuestion * state->questionCount;
    // A board whose construction ended early (a media player that could not be made) lacks the
    // fields of its later cells. Their lines keep what the file holds, so that saving never puts
    // the empty text of a field that does not exist over an answer.
    ProgressFileView previous = {INVALID_HANDLE_VALUE, nullptr, {nullptr, 0, 0}};
    for (int i = 1; i <= fields; ++i) {
        if (GetDlgItem(state->boardWindow, answerFieldId(i)) == nullptr) {
            openProgressFile(&previous);
            break;
        }
    }
    std::string bytes;
    for (int i = 1; i <= fields; ++i) {
        const ProgressLine kept = nextProgressLine(&previous.reader);
        HWND field = GetDlgItem(state->boardWindow, answerFieldId(i));
        if (field == nullptr) {
            appendProgressLine(&bytes, reinterpret_cast<const char*>(kept.text), kept.length);
            continue;
        }
        char text[kTextSize] = "";
        GetWindowTextA(field, text, kTextSize);
        appendProgressLine(&bytes, text);
    }
    closeProgressFile(&previous);
    char name[MAX_PATH];
    progressFileName(name);
    // The new file sits in the same folder as the old one, so the final move is a rename.
    char fresh[MAX_PATH + 8];
    wsprintfA(fresh, "%s.new", name);
    HANDLE file = createForWriting(fresh);
    if (file != INVALID_HANDLE_VALUE) {
        // A write that fails here (a full disk) would fail in place as well, after emptying the
        // old file: the old answers are kept instead.
        if (!writeAndClose(file, bytes)) {
            DeleteFileA(fresh);
            return false;
        }
        if (MoveFileExA(fresh, name, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        DeleteFileA(fresh);
    }
    // Some folders, such as some shared ones, let their files be changed but take no new ones, or
    // no renames: the file is then rewritten in place.
    file = createForWriting(name);
    return file != INVALID_HANDLE_VALUE && writeAndClose(file, bytes);
}

namespace {

// Tells the user that the answers were not saved; `question` is added to the text when given.
int reportSaveFailure(QuizState* state, const char* question, UINT buttons)
{
    char name[MAX_PATH];
    progressFileName(name);
    char text[sizeof kSaveFailedText + sizeof kCloseAnywayText + MAX_PATH];
    wsprintfA(text, kSaveFailedText, name);
    if (question != nullptr)
        lstrcatA(text, question);
    HWND owner = state->boardWindow != nullptr ? GetAncestor(state->boardWindow, GA_ROOT) : nullptr;
    return MessageBoxA(owner, text, "Zibel", buttons | MB_ICONWARNING);
}

}  // namespace

void saveProgress(QuizState* state)
{
    if (!writeProgressFile(state))
        reportSaveFailure(state, nullptr, MB_OK);
}

bool saveProgressBeforeClosing(QuizState* state)
{
    if (writeProgressFile(state))
        return true;
    return reportSaveFailure(state, kCloseAnywayText, MB_YESNO | MB_DEFBUTTON2) == IDYES;
}

void openProgressFile(ProgressFileView* progress)
{
    progress->file = INVALID_HANDLE_VALUE;
    progress->mapping = nullptr;
    progress->reader = ProgressReader{nullptr, 0, 0};
    char name[MAX_PATH];
    progressFileName(name);
    progress->file = CreateFileA(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (progress->file == INVALID_HANDLE_VALUE)
        return;
    const DWORD size = GetFileSize(progress->file, nullptr);
    progress->mapping = CreateFileMappingA(progress->file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (progress->mapping != nullptr) {
        const void* view = MapViewOfFile(progress->mapping, FILE_MAP_READ, 0, 0, 0);
        if (view != nullptr) {
            progress->reader.view = static_cast<const unsigned char*>(view);
            progress->reader.size = size;
            return;
        }
    }
    closeProgressFile(progress);
}

void closeProgressFile(ProgressFileView* progress)
{
    if (progress->reader.view != nullptr)
        UnmapViewOfFile(progress->reader.view);
    if (progress->mapping != nullptr)
        CloseHandle(progress->mapping);
    if (progress->file != INVALID_HANDLE_VALUE)
        CloseHandle(progress->file);
    progress->file = INVALID_HANDLE_VALUE;
    progress->mapping = nullptr;
    progress->reader = ProgressReader{nullptr, 0, 0};
}
