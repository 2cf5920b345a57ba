// The real zibel-player.exe: how it opens and how it ends.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "tests/support/player_process_win.h"
#include "tests/support/scratch_folder.h"
#include "tests/app/main_window/window_checks.h"

using PlayerRun = ScratchFolderTest;

TEST_F(PlayerRun, OpensCentredWithItsFooterAndEndsWithZeroOnClose)
{
    // The player works in its own folder: the progress file appears there.
    PlayerProcess player;
    ASSERT_TRUE(player.start(playerExePath(), std::filesystem::absolute(folder_).string()))
        << playerExePath();
    HWND window = player.waitForMainWindow(20000);
    ASSERT_NE(window, nullptr) << "no main window";

    char caption[64] = {};
    GetWindowTextA(window, caption, sizeof caption);
    // The bare player carries no quiz: the caption is the record's default title, or the
    // fallback quiz's title once the loader has filled it in.
    EXPECT_TRUE(std::string(caption) == "nom du zibel" || std::string(caption) == "Nom du zibel")
        << caption;

    expectCentredMainWindow(window);

    HWND footer = GetDlgItem(window, 8000);
    ASSERT_NE(footer, nullptr) << "no footer label";
    RECT client, label;
    GetClientRect(window, &client);
    GetWindowRect(footer, &label);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&label), 2);
    EXPECT_EQ(label.left, client.right - 145);
    EXPECT_EQ(label.top, client.bottom - 16);
    EXPECT_EQ(label.right - label.left, 150);
    EXPECT_EQ(label.bottom - label.top, 15);
    // Its font cannot be asked across processes under Wine; the in-process tests check it.
    char className[16] = {};
    GetClassNameA(footer, className, sizeof className);
    EXPECT_STREQ(className, "Static");
    EXPECT_TRUE(IsWindowVisible(footer));

    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(player.waitForExit(20000), 0u);
    EXPECT_EQ(listing(), std::vector<std::string>{"zibel-player.txt"}) << "saved on closing";
}
