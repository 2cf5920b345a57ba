// The media cells on a real board under Wine: one player per grid cell, clip files written and deleted
// as play and stop are clicked, and Wine's player really playing them (into a silent sound device
// when the machine has no sound card). Wine 8's player does not report its playState, so playing
// is seen through the playback position, which moves only while a clip plays.
#include <gtest/gtest.h>

#include <wmp.h>

#include <string>
#include <vector>

#include "board/board_ids.h"
#include "content/package_format.h"
#include "media/media_cells_win.h"
#include "media/media_runtime_win.h"
#include "tests/board/support/board_host_win.h"
#include "tests/support/message_box_catcher_win.h"

namespace {

constexpr int kCells = 5;

std::vector<unsigned char> resourceBytes(int id)
{
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC r = FindResourceA(module, MAKEINTRESOURCEA(id), "IMG");
    if (r == nullptr)
        return {};
    const unsigned char* p =
        static_cast<const unsigned char*>(LockResource(LoadResource(module, r)));
    return {p, p + SizeofResource(module, r)};
}

bool exists(const char* name)
{
    return GetFileAttributesA(name) != INVALID_FILE_ATTRIBUTES;
}

// The playback position of cell j, or -1 when its player has none (nothing open or stopped).
double position(int j)
{
    double seconds = -1;
    IWMPControls* controls = nullptr;
    if (IWMPPlayer* player = cellPlayer(j);
        player != nullptr && player->get_controls(&controls) == S_OK) {
        if (controls->get_currentPosition(&seconds) != S_OK)
            seconds = -1;
        controls->Release();
    }
    return seconds;
}

// Waits until cell j has played past 0.1 s, pumping the board's messages meanwhile.
bool plays(int j)
{
    for (int i = 0; i < 100; ++i) {
        pumpMessages();
        if (position(j) > 0.1)
            return true;
        Sleep(20);
    }
    return false;
}

// A board of audio or video cells (kCells unless told), built by the real grid: each cell's host
// static holds its player.
struct MediaBoard {
    ScratchDirectory scratch;
    BoardHost host;
    explicit MediaBoard(int kind, int cells = kCells)
    {
        host.state.kind = kind;
        host.state.questionCount = cells;
        addQuestions(&host.state, cells);
        prepareMediaRuntime();
        host.open(900, 600);
    }
    ~MediaBoard()
    {
        DestroyWindow(host.board);
        pumpMessages();
        releaseMediaRuntime(nullptr);
    }
    void click(int id) { SendMessageA(host.board, WM_COMMAND, id, 0); }
};

}  // namespace

TEST(MediaCells, PlayWritesTheClipAndStopDeletesIt)
{
    for (int kind : {kKindVideo, kKindAudio}) {
        MediaBoard board(kind);
        for (int j = 1; j <= kCells; ++j) {
            EXPECT_NE(cellPlayer(j), nullptr) << "kind " << kind << ", cell " << j;
            EXPECT_NE(GetDlgItem(board.host.board, kPlayButtonBase + j), nullptr);
        }
    }
    MediaBoard board(kKindAudio);

    board.click(kStopButtonBase + 3);  // before any play: nothing
    EXPECT_EQ(currentCell(), 0);
    EXPECT_STREQ(currentClipFile(), "");

    board.click(kPlayButtonBase + 2);
    EXPECT_EQ(currentCell(), 2);
    EXPECT_STREQ(currentClipFile(), "zibel402.MP3");
    EXPECT_EQ(fileBytes("zibel402.MP3"), resourceBytes(402));
    EXPECT_TRUE(plays(2));

    board.click(kPlayButtonBase + 5);  // cell 2 stops and its file goes
    EXPECT_FALSE(exists("zibel402.MP3"));
    EXPECT_EQ(fileBytes("zibel405.WAV"), resourceBytes(405));
    EXPECT_LT(position(2), 0.0);
    EXPECT_TRUE(plays(5));

    board.click(kStopButtonBase + 1);  // any stop button stops the current cell
    EXPECT_LT(position(5), 0.0);
    EXPECT_FALSE(exists("zibel405.WAV"));

    board.click(kPlayButtonBase + 1);
    EXPECT_TRUE(exists("zibel401.WAV"));
    SendMessageA(board.host.board, WM_CLOSE, 0, 0);  // closing the board deletes the last clip
    EXPECT_FALSE(exists("zibel401.WAV"));
}

TEST(MediaCells, OnlyClicksOfTheMediaKindsCount)
{
    MediaBoard board(kKindAudio);
    SendMessageA(board.host.board, WM_COMMAND, MAKEWPARAM(kPlayButtonBase + 1, BN_DBLCLK), 0);
    SendMessageA(board.host.board, WM_COMMAND, kPlayButtonBase + kMaxQuestions + 1, 0);
    EXPECT_EQ(currentCell(), 0);
    board.host.state.kind = kKindPicture;
    board.click(kPlayButtonBase + 1);
    EXPECT_EQ(currentCell(), 0);
    EXPECT_FALSE(exists("zibel401.WAV"));
}

TEST(MediaCells, MissingAndEmptyClips)
{
    MediaBoard board(kKindVideo);
    board.click(kPlayButtonBase + 1);
    ASSERT_TRUE(plays(1));
    {
        // A missing clip resource: every player stops, the previous file goes, nothing is said.
        MessageBoxCatcher catcher;
        board.click(kPlayButtonBase + 4);
        EXPECT_TRUE(catcher.boxes().empty());
    }
    EXPECT_LT(position(1), 0.0);
    EXPECT_FALSE(exists("zibel401.WAV"));
    EXPECT_EQ(currentCell(), 4);
    WIN32_FIND_DATAA found;
    EXPECT_EQ(FindFirstFileA("zibel*", &found), INVALID_HANDLE_VALUE) << found.cFileName;

    // An empty clip is written as an empty file; the player opens it and plays nothing.
    board.click(kPlayButtonBase + 3);
    EXPECT_STREQ(currentClipFile(), "zibel403.MP3");
    EXPECT_TRUE(fileBytes("zibel403.MP3").empty());
    board.click(kStopButtonBase + 3);
    EXPECT_FALSE(exists("zibel403.MP3"));
}

// A file of the same name that the player did not write is the user's: it is never replaced, and
// the clip goes under a numbered name beside it. A copy of the same clip may be written over.
TEST(MediaCells, NeverReplacesAFileItDidNotWrite)
{
    MediaBoard board(kKindAudio);
    const std::vector<unsigned char> mine = {'m', 'i', 'n', 'e'};
    saveText("zibel401.WAV", std::string(mine.begin(), mine.end()));
    board.click(kPlayButtonBase + 1);
    EXPECT_EQ(fileBytes("zibel401.WAV"), mine);
    EXPECT_STREQ(currentClipFile(), "zibel401-2.WAV");
    EXPECT_EQ(fileBytes("zibel401-2.WAV"), resourceBytes(401));
    EXPECT_TRUE(plays(1));
    board.click(kStopButtonBase + 1);
    EXPECT_FALSE(exists("zibel401-2.WAV"));
    EXPECT_EQ(fileBytes("zibel401.WAV"), mine);

    const std::vector<unsigned char> earlier = resourceBytes(405);  // left by an earlier run
    saveText("zibel405.WAV", std::string(earlier.begin(), earlier.end()));
    board.click(kPlayButtonBase + 5);
    EXPECT_STREQ(currentClipFile(), "zibel405.WAV");
    board.click(kStopButtonBase + 5);
    EXPECT_FALSE(exists("zibel405.WAV"));
}

// A copy of the clip that something holds open is not a leftover: it may be the file another player
// of the same quiz is playing. The clip goes under the next name, its stop deletes that one only,
// and the copy is left as it was. (Sharing is checked per handle, so a handle of this process
// stands for the other process.)
TEST(MediaCells, ACopyThatIsHeldOpenIsNotTaken)
{
    const struct {
        const char* holder;
        DWORD access;
        DWORD share;
    } holders[] = {
        {"a player holding its clip", GENERIC_READ, FILE_SHARE_READ},
        {"a player that has just written it", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE},
        {"a program keeping it to itself", GENERIC_READ, 0},
        {"a program writing it", GENERIC_WRITE, FILE_SHARE_READ},
    };
    MediaBoard board(kKindAudio);
    const std::vector<unsigned char> clip = resourceBytes(401);
    for (const auto& row : holders) {
        SCOPED_TRACE(row.holder);
        saveText("zibel401.WAV", std::string(clip.begin(), clip.end()));
        HANDLE held = CreateFileA("zibel401.WAV", row.access, row.share, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        {
            MessageBoxCatcher catcher;
            board.click(kPlayButtonBase + 1);
            EXPECT_TRUE(catcher.boxes().empty());
        }
        EXPECT_STREQ(currentClipFile(), "zibel401-2.WAV");
        EXPECT_EQ(fileBytes("zibel401-2.WAV"), clip);
        board.click(kStopButtonBase + 1);
        EXPECT_FALSE(exists("zibel401-2.WAV"));
        CloseHandle(held);
        EXPECT_EQ(fileBytes("zibel401.WAV"), clip);
        DeleteFileA("zibel401.WAV");
    }
}

// While its clip is current, the player holds the file so that no one else writes or deletes it;
// the media runtime still plays it (every example clip plays from such a held file, below).
TEST(MediaCells, TheCurrentClipFileIsHeldWhilePlaying)
{
    MediaBoard board(kKindAudio);
    board.click(kPlayButtonBase + 1);
    ASSERT_STREQ(currentClipFile(), "zibel401.WAV");
    EXPECT_TRUE(plays(1));
    EXPECT_FALSE(DeleteFileA("zibel401.WAV"));
    EXPECT_EQ(CreateFileA("zibel401.WAV", GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    board.click(kStopButtonBase + 1);
    EXPECT_FALSE(exists("zibel401.WAV"));
}

// Once its clip file is deleted, the player forgets the name: a file that the user puts there
// later is not deleted by the next stop, a play of a missing clip or the closing.
TEST(MediaCells, ForgetsTheClipFileOnceDeleted)
{
    MediaBoard board(kKindAudio);
    board.click(kPlayButtonBase + 1);
    board.click(kStopButtonBase + 1);
    EXPECT_STREQ(currentClipFile(), "");
    const std::vector<unsigned char> mine = {'m', 'i', 'n', 'e'};
    saveText("zibel401.WAV", std::string(mine.begin(), mine.end()));
    board.click(kStopButtonBase + 1);
    board.click(kPlayButtonBase + 4);  // no such clip
    SendMessageA(board.host.board, WM_CLOSE, 0, 0);
    EXPECT_EQ(fileBytes("zibel401.WAV"), mine);
}

// Wine's player plays every clip of the examples (test_clips.rc carries them as clips 11 to 16,
// 21 to 29 and 31 to 36): WAV and MP3, and the videos in AVI, MPG and WMV with their sound.
TEST(MediaCells, EveryExampleClipPlays)
{
    MediaBoard board(kKindVideo, 36);
    for (int first : {11, 21, 31})
        for (int j = first; resourceBytes(kQuestionMediaBase + j).size() > 0; ++j) {
            board.click(kPlayButtonBase + j);
            EXPECT_TRUE(plays(j)) << currentClipFile();
        }
    board.click(kStopButtonBase + 1);
}
