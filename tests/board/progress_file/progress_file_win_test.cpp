#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "board/progress_file_win.h"
#include "tests/board/support/board_host_win.h"
#include "tests/support/message_box_catcher_win.h"

namespace {

// A window holding answer fields 4001 .. 4000 + count, standing in for a board whose fields the
// grid cells would make (text rows make one field per question).
struct FieldHost {
    QuizState state;
    HWND window = nullptr;

    explicit FieldHost(int count)
    {
        quizState = &state;
        window = CreateWindowExA(0, "Static", "", WS_CHILD, 0, 0, 10, 10, sharedHostWindow(),
                                 nullptr, GetModuleHandleA(nullptr), nullptr);
        for (int n = 1; n <= count; ++n)
            CreateWindowExA(0, "Edit", "", WS_CHILD, 0, 0, 10, 10, window,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(4000 + n)),
                            GetModuleHandleA(nullptr), nullptr);
        state.boardWindow = window;
    }
    ~FieldHost()
    {
        DestroyWindow(window);
        quizState = nullptr;
    }
    void set(int n, const std::string& text) { SetDlgItemTextA(window, 4000 + n, text.c_str()); }
};

std::string progressPath(const ScratchDirectory& dir)
{
    return dir.file(progressNameOfThisProgram().c_str());
}

}  // namespace

TEST(ProgressFileName, IsTheProgramsNameWithTxtAndNoFolder)
{
    char name[MAX_PATH];
    progressFileName(name);
    EXPECT_EQ(std::string(name), progressNameOfThisProgram());
    EXPECT_EQ(std::string(name), "progress_file_win_tests.txt");
    executableFileName(name);
    EXPECT_EQ(std::string(name), "progress_file_win_tests.exe");
}

TEST(ProgressRestore, FieldsStartWithTheirLines)
{
    const std::string hundred(100, 'x');
    struct Row {
        const char* what;
        std::string bytes;
        std::vector<std::string> fields;
    } rows[] = {
        {"A and B", "A\r\nB\r\n", {"A", "B", ""}},
        {"a 100-character line", hundred + "\r\nB\r\nC\r\n", {std::string(80, 'x'), "B", "C"}},
        {"LF alone", "A\nB\nC\n", {"A\nB\nC\n", "", ""}},
        {"a byte 0", std::string("A\0Z\r\nB\r\n", 7), {"A", "B", ""}},
        {"an empty file", "", {"", "", ""}},
        {"more lines than fields", "1\r\n2\r\n3\r\n4\r\n", {"1", "2", "3"}},
    };
    for (const Row& row : rows) {
        ScratchDirectory scratch;
        saveText(progressPath(scratch), row.bytes);
        BoardHost host;
        host.state.questionCount = 3;
        addQuestions(&host.state, 3);
        host.open(900, 400);
        for (int n = 1; n <= 3; ++n)
            EXPECT_EQ(windowText(host.field(n)), row.fields[n - 1]) << row.what << ", field " << n;
        // The board let go of the file: it can be replaced at once.
        EXPECT_TRUE(writeProgressFile(&host.state)) << row.what;
    }
}

TEST(ProgressSave, WritesEveryFieldInOrderWithCrLf)
{
    ScratchDirectory scratch;
    FieldHost fields(8);  // two slots, four questions
    fields.state.slotsPerQuestion = 2;
    fields.state.questionCount = 4;
    const char* texts[] = {"1a", "1b", "2a", "", "3a", "-", "4a \xE9t\xE9", "4b"};
    for (int n = 1; n <= 8; ++n)
        fields.set(n, texts[n - 1]);
    saveProgress(&fields.state);
    EXPECT_EQ(readFileBytes(progressPath(scratch)),
              "1a\r\n1b\r\n2a\r\n\r\n3a\r\n-\r\n4a \xE9t\xE9\r\n4b\r\n");

    // A missing field writes an empty line; the old contents are replaced whole.
    fields.state.questionCount = 5;
    fields.set(1, "new");
    saveProgress(&fields.state);
    EXPECT_EQ(readFileBytes(progressPath(scratch)),
              "new\r\n1b\r\n2a\r\n\r\n3a\r\n-\r\n4a \xE9t\xE9\r\n4b\r\n\r\n\r\n");
    EXPECT_EQ(readFileBytes(progressPath(scratch) + ".new"), "<missing>") << "no file left behind";
}

TEST(ProgressFile, LivesInTheCurrentDirectoryNotBesideTheProgram)
{
    char exePath[MAX_PATH];
    GetModuleFileNameA(nullptr, exePath, MAX_PATH);
    std::string besideProgram = exePath;
    besideProgram = besideProgram.substr(0, besideProgram.size() - 3) + "txt";
    DeleteFileA(besideProgram.c_str());
    saveText(besideProgram, "beside\r\n");

    ScratchDirectory scratch;
    saveText(progressPath(scratch), "here\r\n");
    {
        BoardHost host;
        host.state.questionCount = 1;
        addQuestions(&host.state, 1);
        host.open(900, 400);
        EXPECT_EQ(windowText(host.field(1)), "here");
        SetWindowTextA(host.field(1), "saved");
        saveProgress(&host.state);
    }
    EXPECT_EQ(readFileBytes(progressPath(scratch)), "saved\r\n");
    EXPECT_EQ(readFileBytes(besideProgram), "beside\r\n");
    DeleteFileA(besideProgram.c_str());
}

TEST(ProgressSave, FailureKeepsTheOldFileAndTellsTheUser)
{
    // Z:\proc cannot take new files even for root, and holds no progress file to rewrite. A
    // folder squatting on the new file's name, with the old file held open without sharing, fails
    // both ways anywhere.
    struct Row {
        const char* what;
        bool unwritableFolder;
    } rows[] = {
        {"read-only folder", true},
        {"neither a new file nor the old one, held open, can be written", false},
    };
    for (const Row& row : rows) {
        ScratchDirectory scratch;
        const std::string path = progressPath(scratch);
        saveText(path, "old\r\n");
        HANDLE held = INVALID_HANDLE_VALUE;
        if (row.unwritableFolder) {
            ASSERT_TRUE(SetCurrentDirectoryA("Z:\\proc")) << row.what;
        } else {
            ASSERT_TRUE(CreateDirectoryA((path + ".new").c_str(), nullptr)) << row.what;
            held = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
            ASSERT_NE(held, INVALID_HANDLE_VALUE) << row.what;
        }

        FieldHost fields(1);
        fields.state.questionCount = 1;
        fields.set(1, "typed");
        EXPECT_FALSE(writeProgressFile(&fields.state)) << row.what;
        MessageBoxCatcher catcher;
        saveProgress(&fields.state);
        ASSERT_EQ(catcher.boxes().size(), 1u) << row.what;
        EXPECT_EQ(catcher.boxes()[0].caption, "Zibel");
        EXPECT_NE(catcher.boxes()[0].text.find(
                      "Les r\xE9ponses n'ont pas pu \xEAtre enregistr\xE9"),
                  std::string::npos)
            << catcher.boxes()[0].text;
        EXPECT_EQ(catcher.boxes()[0].icon, static_cast<UINT>(MB_ICONWARNING));
        EXPECT_EQ(windowText(GetDlgItem(fields.window, 4001)), "typed") << "the answer stays";
        SetCurrentDirectoryA(scratch.path());
        if (held != INVALID_HANDLE_VALUE)
            CloseHandle(held);
        EXPECT_EQ(readFileBytes(path), "old\r\n") << row.what;
    }
}

// When no new file can be made beside the progress file, the old file is rewritten in place. Two
// folders show it: one where a folder squats on the new file's name, and, when
// no_new_files_folder.sh runs this test, a folder that takes no new files at all (an immutable
// Linux directory, whose existing files stay writable), as some shared folders are.
TEST(ProgressSave, WithoutANewFileTheOldOneIsRewrittenInPlace)
{
    const char* noNewFiles = std::getenv("ZIBEL_NO_NEW_FILES_FOLDER");
    for (const bool squatted : {true, false}) {
        if (!squatted && noNewFiles == nullptr)
            continue;
        SCOPED_TRACE(squatted ? "the new file's name is a folder" : "a folder takes no new files");
        ScratchDirectory scratch;
        std::string path = progressPath(scratch);
        if (squatted) {
            saveText(path, "old\r\n");
            ASSERT_TRUE(CreateDirectoryA((path + ".new").c_str(), nullptr));
        } else {
            std::string folder = std::string("Z:") + noNewFiles;
            for (char& c : folder)
                c = c == '/' ? '\\' : c;
            ASSERT_TRUE(SetCurrentDirectoryA(folder.c_str())) << folder;
            path = folder + "\\" + progressNameOfThisProgram();
            ASSERT_EQ(readFileBytes(path), "old\r\n");
            HANDLE probe = CreateFileA((folder + "\\probe.txt").c_str(), GENERIC_WRITE, 0, nullptr,
                                       CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
            ASSERT_EQ(probe, INVALID_HANDLE_VALUE) << "the folder took a new file";
        }
        FieldHost fields(2);
        fields.state.questionCount = 2;
        fields.set(1, "typed");
        fields.set(2, "here");
        MessageBoxCatcher catcher;
        saveProgress(&fields.state);
        EXPECT_TRUE(catcher.boxes().empty()) << catcher.boxes()[0].text;
        SetCurrentDirectoryA(scratch.path());
        EXPECT_EQ(readFileBytes(path), "typed\r\nhere\r\n");
    }
}

// Started by the next test as a separate process: saves the same long answers over and over as
// fast as it can until it is killed.
TEST(ProgressSaveChild, SavesUntilKilled)
{
    if (std::getenv("ZIBEL_SAVE_UNTIL_KILLED") == nullptr)
        GTEST_SKIP() << "runs only as the child of ProgressSave.KillDuringSaveLeavesACompleteFile";
    FieldHost fields(192);
    fields.state.slotsPerQuestion = 2;
    fields.state.questionCount = 96;
    for (int n = 1; n <= 192; ++n)
        fields.set(n, std::string(80, 'a' + n % 26));
    for (;;)
        writeProgressFile(&fields.state);
}

TEST(ProgressSave, KillDuringSaveLeavesACompleteFile)
{
    ScratchDirectory scratch;
    const std::string path = progressPath(scratch);
    std::string whole;
    for (int n = 1; n <= 192; ++n)
        whole += std::string(80, 'a' + n % 26) + "\r\n";

    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string command = std::string("\"") + exe + "\" --gtest_filter=ProgressSaveChild.*";
    SetEnvironmentVariableA("ZIBEL_SAVE_UNTIL_KILLED", "1");
    for (int attempt = 0; attempt < 24; ++attempt) {
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION child = {};
        ASSERT_TRUE(CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr,
                                   scratch.path(), &startup, &child));
        // Let it save for a while once the first file is there, then kill it mid-stride.
        for (int wait = 0; wait < 200 && readFileBytes(path) == "<missing>"; ++wait)
            Sleep(50);
        Sleep(20 + 17 * attempt);
        TerminateProcess(child.hProcess, 9);
        WaitForSingleObject(child.hProcess, 10000);
        CloseHandle(child.hProcess);
        CloseHandle(child.hThread);
        const std::string left = readFileBytes(path);
        EXPECT_EQ(left.size(), whole.size()) << "attempt " << attempt;
        EXPECT_TRUE(left == whole) << "attempt " << attempt;
    }
    SetEnvironmentVariableA("ZIBEL_SAVE_UNTIL_KILLED", nullptr);
}
