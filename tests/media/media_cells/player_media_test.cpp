// The real player with audio and video quizzes built by the tool: without "atl.dll" the board ends
// after its first cell's host static; bad clips and a folder that takes no new files never crash or
// hang it, and it leaves no clip file behind.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "authoring/commands/commands.h"
#include "authoring/exe/pe_resources.h"
#include "board/board_ids.h"
#include "content/package_format.h"
#include "media/clip_file.h"
#include "tests/authoring/quiz_build/quiz_fixture.h"
#include "tests/support/player_process_win.h"
#include "tests/support/scratch_folder.h"

namespace {

constexpr DWORD kWaitMs = 20000;

// The visible top-level windows of a process.
std::vector<HWND> windowsOf(DWORD pid)
{
    struct Search {
        DWORD pid;
        std::vector<HWND> windows;
    } search = {pid, {}};
    EnumWindows(
        [](HWND window, LPARAM lParam) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lParam);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == s->pid && IsWindowVisible(window))
                s->windows.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.windows;
}

// The player's windows of class "#32770" that stand on their own: its message boxes.
std::vector<HWND> messageBoxesOf(DWORD pid)
{
    std::vector<HWND> boxes;
    for (HWND window : windowsOf(pid)) {
        char name[16] = {};
        GetClassNameA(window, name, sizeof name);
        if (lstrcmpA(name, "#32770") == 0)
            boxes.push_back(window);
    }
    return boxes;
}

// The board: the main window's dialog child that holds the first cell's picture static.
HWND boardOf(HWND mainWindow)
{
    for (HWND child = FindWindowExA(mainWindow, nullptr, "#32770", nullptr); child != nullptr;
         child = FindWindowExA(mainWindow, child, "#32770", nullptr))
        if (GetDlgItem(child, kPictureStaticBase + 1) != nullptr)
            return child;
    return nullptr;
}

class PlayerMedia : public ScratchFolderTest {
protected:
    std::string fullPath(const std::string& name) const
    {
        return std::filesystem::absolute(folder_ / name).string();
    }

    // Builds the quiz source into folder/exe with the real player.
    bool build(const std::string& source, const std::string& exe)
    {
        const quiz_fixture::CommandRun run =
            quiz_fixture::runCommand(runBuildCommand,
                                     {source, "-o", fullPath(exe), "--player", playerExePath()});
        EXPECT_EQ(run.status, 0) << run.err;
        return run.status == 0;
    }

    // Gives question j of the quiz a clip resource of these bytes, which the tool would refuse.
    void setClip(const std::string& exe, int j, const std::vector<unsigned char>& clip)
    {
        std::vector<unsigned char> bytes = fileBytes(fullPath(exe));
        std::vector<ResourceEntry> entries;
        std::string why;
        ASSERT_TRUE(readResources(bytes.data(), bytes.size(), entries, why)) << why;
        putResource(entries, ResourceName::fromText(kMediaResourceType),
                    ResourceName::fromNumber(static_cast<unsigned short>(kQuestionMediaBase + j)),
                    clip);
        std::vector<unsigned char> out;
        ASSERT_TRUE(writeResources(bytes, entries, out, why)) << why;
        saveText(fullPath(exe), std::string(out.begin(), out.end()));
    }

    // The clip files in a folder (zibel*), sorted.
    static std::vector<std::string> clipFiles(const std::string& folder)
    {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder)) {
            const std::string name = e.path().filename().string();
            if (name.rfind("zibel", 0) == 0)
                names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

// A quiz running in the player, with the board's buttons clicked as messages.
class RunningQuiz {
public:
    bool start(const std::string& exe, const std::string& folder)
    {
        if (!player_.start(exe, folder))
            return false;
        window_ = player_.waitForMainWindow(kWaitMs);
        board_ = window_ != nullptr ? boardOf(window_) : nullptr;
        return board_ != nullptr;
    }

    HWND window() const { return window_; }
    HWND board() const { return board_; }
    PlayerProcess& process() { return player_; }

    // Clicks button id of the board and waits until the player has handled the click, answering
    // every message box shown meanwhile with its default button. The boxes' texts are returned;
    // false in handled when the player did not finish within kWaitMs (a hang).
    std::vector<std::string> click(int id, bool* handled)
    {
        std::atomic<bool> done{false};
        std::thread sender([&] {
            DWORD_PTR result = 0;
            SendMessageTimeoutA(board_, WM_COMMAND, id, 0, SMTO_NORMAL, kWaitMs, &result);
            done = true;
        });
        std::vector<std::string> texts;
        std::vector<HWND> seen;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
        while (!done && std::chrono::steady_clock::now() < end) {
            for (HWND box : messageBoxesOf(player_.processId())) {
                if (std::find(seen.begin(), seen.end(), box) != seen.end())
                    continue;
                seen.push_back(box);
                const CaughtMessageBox caught = readMessageBox(box);
                texts.push_back(caught.caption + ": " + caught.text);
                pressMessageBoxButton(box, caught.closedWith);
            }
            Sleep(50);
        }
        sender.join();
        *handled = done && !player_.hasExited();
        // Still answering: the click has been handled and the player is not stuck.
        DWORD_PTR result = 0;
        *handled = *handled &&
                   SendMessageTimeoutA(board_, WM_NULL, 0, 0, SMTO_NORMAL, kWaitMs, &result) != 0;
        return texts;
    }

    // Closes the main window, answering a box that asks whether to close anyway with Yes, and
    // returns the exit code (STILL_ACTIVE when it did not end).
    DWORD close()
    {
        PostMessageA(window_, WM_CLOSE, 0, 0);
        for (DWORD waited = 0; waited < kWaitMs && !player_.hasExited(); waited += 50) {
            for (HWND box : messageBoxesOf(player_.processId())) {
                const CaughtMessageBox caught = readMessageBox(box);
                closeBoxes_.push_back(caught.text);
                pressMessageBoxButton(box, caught.buttons == MB_YESNO ? IDYES : caught.closedWith);
            }
            Sleep(50);
        }
        return player_.waitForExit(kWaitMs);
    }

    const std::vector<std::string>& closeBoxes() const { return closeBoxes_; }

private:
    PlayerProcess player_;
    HWND window_ = nullptr;
    HWND board_ = nullptr;
    std::vector<std::string> closeBoxes_;
};

// Wine loads no "atl.dll" into the executable of that name while this lives: its per-program
// DLL override (HKCU\Software\Wine\AppDefaults\NAME\DllOverrides, "atl" empty: disabled).
// An override in the environment would not do: Wine reads that one from the Unix environment,
// which a Windows process cannot change for its children.
class AtlDisabledFor {
public:
    explicit AtlDisabledFor(const std::string& exeName)
        : key_("Software\\Wine\\AppDefaults\\" + exeName)
    {
        HKEY overrides = nullptr;
        const std::string path = key_ + "\\DllOverrides";
        if (RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                            &overrides, nullptr) == ERROR_SUCCESS) {
            RegSetValueExA(overrides, "atl", 0, REG_SZ, reinterpret_cast<const BYTE*>(""), 1);
            RegCloseKey(overrides);
        }
    }
    ~AtlDisabledFor() { RegDeleteTreeA(HKEY_CURRENT_USER, key_.c_str()); }

private:
    std::string key_;
};

std::string windowClass(HWND window)
{
    char name[32] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

// Whether a visible top-level window of that process captioned "ActiveMovie Window" shows up
// within five seconds: the window in which Wine's media player shows a video as it plays.
bool showsVideo(DWORD pid)
{
    for (DWORD waited = 0; waited < 5000; waited += 100) {
        Sleep(100);
        for (HWND window : windowsOf(pid)) {
            char text[32] = {};
            GetWindowTextA(window, text, sizeof text);
            if (lstrcmpA(text, "ActiveMovie Window") == 0)
                return true;
        }
    }
    return false;
}

}  // namespace

// Without "atl.dll" the media runtime starts no COM, so the first cell's player cannot be
// created: the board says so and ends right after that cell's host static. The answers saved
// earlier outlive the closing of that board, which has none of their fields.
TEST_F(PlayerMedia, WithoutAtlTheBoardEndsAfterTheFirstHostStatic)
{
    ASSERT_TRUE(build(windowsPath(ZIBEL_EXAMPLES "/formes/quiz.toml"), "formes-sans-atl.exe"));
    AtlDisabledFor noAtl("formes-sans-atl.exe");
    // One line per field, one of them longer than a field holds.
    const std::string answers =
        "cercle\r\ncarr\xE9\r\n\r\n" + std::string(100, 'l') + "\r\n\xE9toile\r\nx\r\n";
    saveText(fullPath("formes-sans-atl.txt"), answers);
    RunningQuiz quiz;
    ASSERT_TRUE(quiz.start(fullPath("formes-sans-atl.exe"), folder_.string()));
    const std::vector<CaughtMessageBox>& boxes = quiz.process().messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "ZIBEL");
    EXPECT_EQ(boxes[0].text, "Erreur WindowsMediaPlater");
    EXPECT_EQ(boxes[0].buttons, static_cast<UINT>(MB_OK));

    HWND host = GetDlgItem(quiz.board(), kPictureStaticBase + 1);
    EXPECT_EQ(windowClass(host), "Static");
    RECT area;
    GetWindowRect(host, &area);
    EXPECT_EQ(area.right - area.left, 260);
    EXPECT_EQ(area.bottom - area.top, 200);
    // Nothing of the first cell after its host static, and no further cell.
    for (int id : {kNumberLabelId + 1, kAnswerFieldBase + 1, kStatusLabelBase + 1,
                   kPlayButtonBase + 1, kStopButtonBase + 1, kPictureStaticBase + 2})
        EXPECT_EQ(GetDlgItem(quiz.board(), id), nullptr) << id;

    EXPECT_EQ(quiz.close(), 0u);
    EXPECT_TRUE(quiz.closeBoxes().empty()) << quiz.closeBoxes()[0];
    EXPECT_TRUE(clipFiles(folder_.string()).empty());
    const std::vector<unsigned char> kept = fileBytes(fullPath("formes-sans-atl.txt"));
    EXPECT_EQ(std::string(kept.begin(), kept.end()), answers);
}

// A clip of random bytes, a question without a clip and an empty clip, between good ones: each
// play press is handled at once and shows nothing; only the current clip's file exists, and none
// is left once the window has closed.
TEST_F(PlayerMedia, BadClipsNeitherCrashNorHangNorLeaveFiles)
{
    std::vector<unsigned char> noise(4000);
    std::mt19937 random(11);
    for (unsigned char& byte : noise)
        byte = static_cast<unsigned char>(random());
    saveText(fullPath("noise.bin"), std::string(noise.begin(), noise.end()));
    std::filesystem::copy_file(ZIBEL_EXAMPLES "/dictee/sons/maison.wav", fullPath("maison.wav"));
    saveText(fullPath("quiz.toml"), "title = \"Extraits abimes\"\n"
                                    "kind = \"audio\"\n"
                                    "rewards = [\"A\", \"B\", \"C\", \"D\"]\n"
                                    "[[question]]\nanswer = \"maison\"\nclip = \"maison.wav\"\n"
                                    "[[question]]\nanswer = \"bruit\"\nclip = \"noise.bin\"\n"
                                    "[[question]]\nanswer = \"aucun\"\n"
                                    "[[question]]\nanswer = \"vide\"\nclip = \"maison.wav\"\n");
    ASSERT_TRUE(build(fullPath("quiz.toml"), "abimes.exe"));
    setClip("abimes.exe", 4, {});
    const std::string noiseFile =
        std::string("zibel402.") + clipExtension(noise.data(), noise.size());

    RunningQuiz quiz;
    ASSERT_TRUE(quiz.start(fullPath("abimes.exe"), folder_.string()));
    struct Press {
        int button;
        std::vector<std::string> files;  // the clip files afterwards
    };
    const Press presses[] = {
        {kPlayButtonBase + 1, {"zibel401.WAV"}},
        {kPlayButtonBase + 2, {noiseFile}},       // a format no decoder reads
        {kPlayButtonBase + 3, {}},                // no clip resource
        {kPlayButtonBase + 4, {"zibel404.MP3"}},  // an empty clip: an empty file
        {kStopButtonBase + 1, {}},
        {kPlayButtonBase + 2, {noiseFile}},
    };
    for (const Press& press : presses) {
        bool handled = false;
        const std::vector<std::string> boxes = quiz.click(press.button, &handled);
        ASSERT_TRUE(handled) << "button " << press.button;
        EXPECT_TRUE(boxes.empty()) << "button " << press.button << ": " << boxes[0];
        EXPECT_EQ(clipFiles(folder_.string()), press.files) << "button " << press.button;
    }
    EXPECT_EQ(fileBytes(fullPath(noiseFile)), noise);
    EXPECT_EQ(quiz.close(), 0u);
    EXPECT_TRUE(clipFiles(folder_.string()).empty());
}

// Two players of one video quiz in one folder, pressing play on the same cell half a second apart:
// the second finds the first one's file held and takes the next name, both show their video, and
// each stop deletes its own file only.
TEST_F(PlayerMedia, TwoPlayersOfOneVideoQuizPlayTheSameClip)
{
    ASSERT_TRUE(build(windowsPath(ZIBEL_EXAMPLES "/formes/quiz.toml"), "Formes1.exe"));
    std::filesystem::copy_file(fullPath("Formes1.exe"), fullPath("Formes2.exe"));
    RunningQuiz first, second;
    ASSERT_TRUE(first.start(fullPath("Formes1.exe"), folder_.string()));
    ASSERT_TRUE(second.start(fullPath("Formes2.exe"), folder_.string()));

    bool handled = false;
    EXPECT_TRUE(first.click(kPlayButtonBase + 1, &handled).empty());
    ASSERT_TRUE(handled);
    Sleep(500);
    const std::vector<std::string> boxes = second.click(kPlayButtonBase + 1, &handled);
    ASSERT_TRUE(handled);
    EXPECT_TRUE(boxes.empty()) << boxes[0];
    EXPECT_EQ(clipFiles(folder_.string()),
              (std::vector<std::string>{"zibel401-2.AVI", "zibel401.AVI"}));
    EXPECT_TRUE(showsVideo(first.process().processId()));
    EXPECT_TRUE(showsVideo(second.process().processId()));

    second.click(kStopButtonBase + 1, &handled);
    EXPECT_EQ(clipFiles(folder_.string()), std::vector<std::string>{"zibel401.AVI"});
    first.click(kStopButtonBase + 1, &handled);
    EXPECT_TRUE(clipFiles(folder_.string()).empty());
    EXPECT_EQ(first.close(), 0u);
    EXPECT_EQ(second.close(), 0u);
}

// Two players of one audio quiz in one folder pressing play on the same cell, 0.3 s apart and at the
// same moment: they take two files, the first stop leaves the second's file until the second stops,
// and closing both while they play leaves no clip file.
TEST_F(PlayerMedia, TwoPlayersOfOneAudioQuizPlayTheSameClip)
{
    ASSERT_TRUE(build(windowsPath(ZIBEL_EXAMPLES "/dictee/quiz.toml"), "dictee.exe"));
    RunningQuiz first, second;
    ASSERT_TRUE(first.start(fullPath("dictee.exe"), folder_.string()));
    ASSERT_TRUE(second.start(fullPath("dictee.exe"), folder_.string()));
    const auto pressBoth = [&](int button, DWORD apartMs) {
        std::vector<std::string> firstBoxes, secondBoxes;
        bool firstHandled = false, secondHandled = false;
        std::thread press([&] { firstBoxes = first.click(button, &firstHandled); });
        Sleep(apartMs);
        secondBoxes = second.click(button, &secondHandled);
        press.join();
        EXPECT_TRUE(firstHandled && secondHandled);
        EXPECT_TRUE(firstBoxes.empty()) << firstBoxes[0];
        EXPECT_TRUE(secondBoxes.empty()) << secondBoxes[0];
    };
    const std::vector<std::string> both = {"zibel401-2.WAV", "zibel401.WAV"};
    for (DWORD apartMs : {300, 0}) {
        SCOPED_TRACE(apartMs);
        pressBoth(kPlayButtonBase + 1, apartMs);
        EXPECT_EQ(clipFiles(folder_.string()), both);
        bool handled = false;
        first.click(kStopButtonBase + 1, &handled);
        const std::vector<std::string> left = clipFiles(folder_.string());
        if (apartMs > 0)
            EXPECT_EQ(left, std::vector<std::string>{"zibel401-2.WAV"});
        else
            EXPECT_EQ(left.size(), 1u);  // either may have been first to its name
        second.click(kStopButtonBase + 1, &handled);
        EXPECT_TRUE(clipFiles(folder_.string()).empty());
    }

    pressBoth(kPlayButtonBase + 3, 300);
    EXPECT_EQ(clipFiles(folder_.string()),
              (std::vector<std::string>{"zibel403-2.WAV", "zibel403.WAV"}));
    EXPECT_EQ(first.close(), 0u);
    EXPECT_EQ(clipFiles(folder_.string()), std::vector<std::string>{"zibel403-2.WAV"});
    EXPECT_EQ(second.close(), 0u);
    EXPECT_TRUE(clipFiles(folder_.string()).empty());
}

// Run by read_only_folder.sh with ZIBEL_READ_ONLY_FOLDER naming a folder where no file can be
// created: the play press says that the clip cannot be written there and plays nothing, stop does
// nothing, and the window still closes (once the user agrees to close without saving).
TEST_F(PlayerMedia, AFolderThatTakesNoFilesIsReported)
{
    const char* readOnly = std::getenv("ZIBEL_READ_ONLY_FOLDER");
    if (readOnly == nullptr || readOnly[0] == '\0')
        GTEST_SKIP() << "run by read_only_folder.sh, which makes the folder";
    const std::string folder = windowsPath(readOnly);
    ASSERT_TRUE(build(windowsPath(ZIBEL_EXAMPLES "/dictee/quiz.toml"), "dictee.exe"));
    RunningQuiz quiz;
    ASSERT_TRUE(quiz.start(fullPath("dictee.exe"), folder));

    bool handled = false;
    std::vector<std::string> boxes = quiz.click(kPlayButtonBase + 2, &handled);
    ASSERT_TRUE(handled);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Zibel: Impossible d'\xE9"
                        "crire le fichier audio dans le dossier courant.");
    boxes = quiz.click(kStopButtonBase + 2, &handled);
    EXPECT_TRUE(handled);
    EXPECT_TRUE(boxes.empty());

    EXPECT_EQ(quiz.close(), 0u);
    EXPECT_EQ(quiz.closeBoxes().size(), 1u) << "the answers could not be saved";
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}
