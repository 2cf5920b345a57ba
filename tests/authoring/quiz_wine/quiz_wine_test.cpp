// A quiz built by the tool from examples/, opened by the real player under Wine: the quiz title is
// the window caption, this build's footer text is in the footer, and no loader message appears.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "authoring/commands.h"
#include "tests/authoring/quiz_build/quiz_fixture.h"
#include "tests/support/player_process_win.h"
#include "tests/support/scratch_folder.h"
#include "zibel_settings.h"

namespace {

class BuiltQuiz : public ScratchFolderTest {};

TEST_F(BuiltQuiz, OpensWithItsTitleAndFooter)
{
    const std::string exe = path("capitales.exe");
    const quiz_fixture::CommandRun built = quiz_fixture::runCommand(
        runBuildCommand, {windowsPath(ZIBEL_EXAMPLE_QUIZ), "-o", exe, "--player", playerExePath()});
    ASSERT_EQ(built.status, 0) << built.err;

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

}  // namespace
