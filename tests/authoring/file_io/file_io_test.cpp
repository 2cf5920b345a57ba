// Whole-file reading and all-or-nothing writing, on real files in a scratch folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "authoring/base/file_io.h"
#include "authoring/base/file_io_system.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

using FileIo = ScratchFolderTest;

TEST_F(FileIo, WritesReplacesAndReadsBack)
{
    const std::string target = path("quiz.exe");
    Bytes big(300000);
    // Since 31 is odd, the pattern takes all 256 byte values before it repeats: 0, 31, 62 and so
    // on, with index 9 giving 279 - 256 = 23.
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<unsigned char>(i * 31);
    // The three contents go to the same target in turn. The first holds 0, 0x1A and CR LF, which
    // text mode on Windows would not keep as they are; the empty one comes after the big one, so
    // any remainder of the old content would show.
    for (const Bytes& bytes : {Bytes{0, 1, 2, 0x1A, 13, 10}, big, Bytes{}}) {
        std::string error;
        ASSERT_TRUE(writeFileAtomically(target, bytes, error)) << error;
        EXPECT_EQ(fileBytes(target), bytes);
        // Starts non-empty to prove that reading replaces the buffer instead of appending to it,
        // which matters most for the empty file.
        Bytes back = {9};
        ASSERT_TRUE(readWholeFile(target, back, error)) << error;
        EXPECT_EQ(back, bytes);
        EXPECT_EQ(listing(), std::vector<std::string>{"quiz.exe"})
            << "a temporary file was left behind";
    }
}

TEST_F(FileIo, FailuresNameTheFileAndLeaveNothingBehind)
{
    fs::create_directories(folder_ / "folder");
    saveText(path("keep.exe"), "old");
    struct Case {
        const char* what;
        std::string target;
        const char* reason;
    } cases[] = {
        {"a folder that does not exist", path("missing/out.exe"), "missing"},
        {"a folder in the way", path("folder"), "folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(writeFileAtomically(c.target, {1, 2, 3}, error));
        EXPECT_NE(error.find("'" + c.target + "'"), std::string::npos) << error;
        // The listing is the same after both failures: no temporary copy remains and keep.exe is
        // still there.
        EXPECT_EQ(listing(), (std::vector<std::string>{"folder", "keep.exe"}));
        EXPECT_TRUE(fs::is_directory(folder_ / "folder"));
        EXPECT_TRUE(fs::is_empty(folder_ / "folder"));
    }

    for (const std::string& source : {path("absent.exe"), path("folder")}) {
        SCOPED_TRACE(source);
        // A failed read must also clear what the buffer held before.
        Bytes bytes = {1};
        std::string error;
        EXPECT_FALSE(readWholeFile(source, bytes, error));
        EXPECT_TRUE(bytes.empty());
        EXPECT_NE(error.find("'" + source + "'"), std::string::npos) << error;
    }
}

// The folder where the temporary copy is made, as each system's half asks for it.
TEST(FolderOfPath, NamesTheFolderBesideTheTarget)
{
    struct Case {
        const char* path;
        const char* separators;
        const char* folder;
    };
    // Only the listed separators split a path. With "/" alone, "out\quiz.exe" is one file name in
    // the current folder; with "/\:" the last separator of any sort decides. "C:quiz.exe" then
    // gives "C:.", the current folder of that drive and not its root.
    const Case cases[] = {
        {"quiz.exe", "/", "."},
        {"/quiz.exe", "/", "/"},
        {"out/sub/quiz.exe", "/", "out/sub"},
        {"out\\quiz.exe", "/", "."},
        {"C:quiz.exe", "/", "."},
        {"out\\sub\\quiz.exe", "/\\:", "out\\sub"},
        {"out/sub\\quiz.exe", "/\\:", "out/sub"},
        {"C:quiz.exe", "/\\:", "C:."},
        {"\\quiz.exe", "/\\:", "/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(folderOfPath(c.path, c.separators), c.folder)
            << c.path << " with " << c.separators;
}

#ifndef _WIN32
TEST_F(FileIo, KeepsTheTargetsPermissions)
{
    const std::string target = path("tool.exe");
    saveText(target, "old");
    // Mode 0751 is not what a newly created file would get, so finding it afterwards proves it was
    // carried over from the replaced file.
    ASSERT_EQ(::chmod(target.c_str(), 0751), 0);
    std::string error;
    ASSERT_TRUE(writeFileAtomically(target, {1, 2}, error)) << error;
    struct stat st;
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also holds.
    EXPECT_EQ(st.st_mode & 07777, 0751u);

    // Fixes the umask so the result does not depend on the caller's: 0666 without the bits of 022
    // is 0644.
    const mode_t mask = ::umask(022);
    const std::string fresh = path("fresh.exe");
    ASSERT_TRUE(writeFileAtomically(fresh, {1}, error)) << error;
    ::umask(mask);
    ASSERT_EQ(::stat(fresh.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u) << "a new file must not stay private to its owner";
}
#endif

}  // namespace
