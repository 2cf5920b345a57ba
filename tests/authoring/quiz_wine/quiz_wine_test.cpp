// Quizzes built by the tool from examples/, read by the real player under Wine: the text quiz opens
// with its title as the window caption, this build's footer text in the footer and no loader
// message; every picture of the picture quiz loads through the player's picture loader.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "authoring/commands/commands.h"
#include "board/board_ids.h"
#include "media/picture_loader_win.h"
#include "tests/authoring/quiz_build/quiz_fixture.h"
#include "tests/support/message_box_catcher_win.h"
#include "tests/support/player_process_win.h"
#include "tests/support/scratch_folder.h"
#include "zibel_settings.h"

namespace {

class BuiltQuiz : public ScratchFolderTest {
protected:
    bool build(const std::string& source, const std::string& exe)
    {
        const quiz_fixture::CommandRun run =
            quiz_fixture::runCommand(runBuildCommand,
                                     {windowsPath(source), "-o", exe, "--player", playerExePath()});
        EXPECT_EQ(run.status, 0) << run.err;
        return run.status == 0;
    }
};

TEST_F(BuiltQuiz, OpensWithItsTitleAndFooter)
{
    const std::string exe = path("capitales.exe");
    ASSERT_TRUE(build(ZIBEL_EXAMPLES "/capitales/quiz.toml", exe));

    char full[MAX_PATH];
    ASSERT_NE(GetFullPathNameA(exe.c_str(), MAX_PATH, full, nullptr), 0u);
    PlayerProcess player;
    ASSERT_TRUE(player.start(full, folder_.string()));
    HWND window = player.waitForMainWindow(15000);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(player.messageBoxes().empty()) << player.messageBoxes()[0].text;

    char caption[260] = {};
    GetWindowTextA(window, caption, sizeof caption);
    EXPECT_STREQ(caption, "Capitales d'Europe");
    char footer[64] = {};
    GetWindowTextA(GetDlgItem(window, 8000), footer, sizeof footer);
    EXPECT_STREQ(footer, kFooterTextSetting);

    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(player.waitForExit(15000), 0u);
}

// The answer field of answer n (from 1), somewhere below the main window.
HWND answerField(HWND window, int n)
{
    struct Search {
        int id;
        HWND found;
    } search = {answerFieldId(n), nullptr};
    EnumChildWindows(
        window,
        [](HWND child, LPARAM lParam) -> BOOL {
            Search* s = reinterpret_cast<Search*>(lParam);
            if (GetDlgCtrlID(child) != s->id)
                return TRUE;
            s->found = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A French author's quiz "R\xE9vision.exe" in a folder "\xC9t\xE9": the tool writes it there
// through the wide file functions, and the player keeps its answers in "R\xE9vision.txt" beside it
// through its ANSI ones, then gives them back at the next start.
TEST_F(BuiltQuiz, AnAccentedQuizInAnAccentedFolderKeepsItsAnswers)
{
    const std::string folder = path("\xC3\x89t\xC3\xA9");  // Été
    std::filesystem::create_directories(std::filesystem::u8path(folder));
    const std::string exe = folder + "/R\xC3\xA9vision.exe";  // Révision.exe
    ASSERT_TRUE(build(ZIBEL_EXAMPLES "/capitales/quiz.toml", exe));
    const std::string full = std::filesystem::absolute(std::filesystem::u8path(exe)).u8string();
    const std::string where = std::filesystem::absolute(std::filesystem::u8path(folder)).u8string();

    for (const char* typed : {"Berlin", ""}) {
        SCOPED_TRACE(*typed ? "first start" : "second start");
        PlayerProcess player;
        ASSERT_TRUE(player.start(full, where));
        HWND window = player.waitForMainWindow(15000);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(player.messageBoxes().empty()) << player.messageBoxes()[0].text;
        HWND field = nullptr;  // the board fills in after the window shows
        for (int waited = 0; field == nullptr && waited < 10000; waited += 50) {
            field = answerField(window, 1);
            if (field == nullptr)
                Sleep(50);
        }
        ASSERT_NE(field, nullptr);
        if (*typed)
            SendMessageA(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(typed));
        char shown[32] = {};
        SendMessageA(field, WM_GETTEXT, sizeof shown, reinterpret_cast<LPARAM>(shown));
        EXPECT_STREQ(shown, "Berlin");
        PostMessageA(window, WM_CLOSE, 0, 0);  // saves on closing
        EXPECT_EQ(player.waitForExit(15000), 0u);
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(std::filesystem::u8path(folder)))
            names.push_back(e.path().filename().u8string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"R\xC3\xA9vision.exe", "R\xC3\xA9vision.txt"}));
    }
}

// The picture examples' files are drawn or scaled to the size the player shows them at, so each
// comes back from its resource at its own size: the flags are 260 x 173 BMP, GIF, JPEG and PNG
// files (the PNGs with 2-bit palettes); the nature photos are 260 x 195 JPEG files and PNG files
// with 8-bit palettes, one of them the tall 195 x 260 meadow (question 5).
TEST_F(BuiltQuiz, EveryPictureLoadsInThePlayer)
{
    struct Example {
        const char* name;
        int questions;
        int width, height;  // of every picture but the tall one
        int tall;           // the question whose picture is 195 x 260, or 0
    };
    for (const Example& example :
         {Example{"drapeaux", 9, 260, 173, 0}, Example{"nature", 12, 260, 195, 5}}) {
        const std::string exe = path((std::string(example.name) + ".exe").c_str());
        ASSERT_TRUE(build(std::string(ZIBEL_EXAMPLES "/") + example.name + "/quiz.toml", exe));
        HMODULE module = LoadLibraryExA(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(module, nullptr);
        MessageBoxCatcher catcher;
        for (int j = 1; j <= example.questions; ++j) {
            HBITMAP picture = loadPicture(module, 400 + j, 260, 260);
            int width = 0, height = 0;
            pictureSize(picture, &width, &height);
            const bool tall = j == example.tall;
            EXPECT_EQ(width, tall ? 195 : example.width) << example.name << " question " << j;
            EXPECT_EQ(height, tall ? 260 : example.height) << example.name << " question " << j;
            if (picture != nullptr)
                DeleteObject(picture);
        }
        EXPECT_EQ(loadPicture(module, 401 + example.questions, 260, 260), nullptr);
        EXPECT_TRUE(catcher.boxes().empty()) << catcher.boxes()[0].text;
        FreeLibrary(module);
    }
}

}  // namespace
