// Quizzes built by the tool from examples/, read by the real player under Wine: the text quiz opens
// with its title as the window caption, this build's footer text in the footer and no loader
// message; every picture of the picture quiz loads through the player's picture loader.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "authoring/commands.h"
#include "media/picture_loader_win.h"
#include "tests/support/message_box_catcher_win.h"
#include "tests/authoring/quiz_build/quiz_fixture.h"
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

// The flags are 90 x 60 BMP, GIF, JPEG and PNG files (the PNGs with 1- and 2-bit palettes); each
// comes back from its resource fitted into the board's 260 x 260 box.
TEST_F(BuiltQuiz, EveryPictureLoadsInThePlayer)
{
    const std::string exe = path("drapeaux.exe");
    ASSERT_TRUE(build(ZIBEL_EXAMPLES "/drapeaux/quiz.toml", exe));
    HMODULE module = LoadLibraryExA(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
    MessageBoxCatcher catcher;
    for (int j = 1; j <= 9; ++j) {
        HBITMAP picture = loadPicture(module, 400 + j, 260, 260);
        int width = 0, height = 0;
        pictureSize(picture, &width, &height);
        EXPECT_EQ(width, 260) << "question " << j;
        EXPECT_EQ(height, 173) << "question " << j;
        if (picture != nullptr)
            DeleteObject(picture);
    }
    EXPECT_TRUE(catcher.boxes().empty()) << catcher.boxes()[0].text;
    FreeLibrary(module);
}

}  // namespace
