// zibel set-resource and get-resource, run in-process on copies of the mingw checker program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "authoring/base/file_io.h"
#include "authoring/commands/commands.h"
#include "authoring/exe/pe_resources.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

// What one command left behind: its return value and everything it wrote to the two standard
// streams.
struct Result {
    int status;
    std::string out;
    std::string err;
};

// Calls a command in this process as the zibel program would, with only the arguments that follow
// the command's name. The strings are taken by value because argv needs writable char pointers;
// they live until the function returns, so the pointers stay valid throughout the call.
Result run(int (*command)(int, char**), std::vector<std::string> copies)
{
    std::vector<char*> argv;
    for (std::string& a : copies)
        argv.push_back(&a[0]);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const int status = command(static_cast<int>(argv.size()), argv.data());
    // Braced initialisers are evaluated from left to right, and fetching the text also ends each
    // capture. Both must be over before the next run, since googletest allows one capture per
    // stream at a time.
    Result r{status, ::testing::internal::GetCapturedStdout(),
             ::testing::internal::GetCapturedStderr()};
    return r;
}

class ResourceCommands : public ScratchFolderTest {
protected:
    // The base set-up comes first because the copy goes into folder_. Each test gets its own copy
    // of the checker, so a command may rewrite quiz.exe in place.
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        fs::copy_file(ZIBEL_CHECKER_EXE, folder_ / "quiz.exe");
    }
};

TEST_F(ResourceCommands, SetThenGetRoundTrips)
{
    const std::string exe = path("quiz.exe"), data = path("package.bin"), back = path("back.bin");
    // The length must be given because the data starts with a zero byte. 12 is 3 escaped bytes, 8
    // for " package" and the literal's closing zero, so the data has a zero at both ends.
    saveText(data, std::string("\x00\x01\xFF package", 12));

    Result r = run(runSetResourceCommand, {exe, "patch", "104", data});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // Written as patch 104 and read back as PATCH 0104: type names match whatever their case, and
    // leading zeros in a number do not count.
    r = run(runGetResourceCommand, {exe, "PATCH", "0104", back});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(fileBytes(back), fileBytes(data));

    // The same through standard output, and a numbered type: 10 is raw data, not a name "10".
    r = run(runSetResourceCommand, {exe, "10", "401", data});
    ASSERT_EQ(r.status, 0) << r.err;
    // The entries are read directly because get-resource alone would not settle it: if both
    // commands took 10 for a name, they would still agree with each other.
    Bytes exeBytes = fileBytes(exe);
    std::vector<ResourceEntry> entries;
    std::string error;
    ASSERT_TRUE(readResources(exeBytes.data(), exeBytes.size(), entries, error)) << error;
    EXPECT_NE(findResource(entries, ResourceName::fromNumber(kResourceTypeRawData),
                           ResourceName::fromNumber(401)),
              nullptr);
    // With no output file the resource goes to standard output, and it must arrive there
    // unchanged, zero bytes included.
    r = run(runGetResourceCommand, {exe, "10", "401"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Bytes(r.out.begin(), r.out.end()), fileBytes(data));
}

TEST_F(ResourceCommands, OutputOptionAndLanguages)
{
    const std::string exe = path("quiz.exe"), out = path("out.exe"), data = path("fr.bin");
    saveText(data, "salut");
    const Bytes before = fileBytes(exe);

    // 1036 is French and 1033 is US English. The checker already holds resource 10 1 in 1033, so
    // this adds a second language beside it.
    Result r = run(runSetResourceCommand, {exe, "10", "1", data, "--language", "1036", "-o", out});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(fileBytes(exe), before) << "-o must leave the input alone";

    r = run(runGetResourceCommand, {out, "10", "1", "--language", "1036"});
    EXPECT_EQ(r.out, "salut");
    r = run(runGetResourceCommand, {out, "10", "1", "--language", "1033"});
    // The stored text ends in a zero byte, hence the explicit length of 6 for five letters.
    EXPECT_EQ(r.out, std::string("hello\0", 6)) << "the other language stays";

    // Without --language the resource is left in a single language.
    r = run(runSetResourceCommand, {out, "10", "1", data});
    ASSERT_EQ(r.status, 0) << r.err;
    // The same request succeeded before the last write; now it must fail, which shows that the
    // French entry has gone.
    r = run(runGetResourceCommand, {out, "10", "1", "--language", "1036"});
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("has no resource 10 1 (language 1036)"), std::string::npos) << r.err;
}

TEST_F(ResourceCommands, HelpDescribesEachCommand)
{
    // Help that was asked for goes to standard output with status 0, whereas the usage text after
    // a wrong command line goes to standard error with status 2.
    for (auto command : {runSetResourceCommand, runGetResourceCommand}) {
        const Result r = run(command, {"--help"});
        EXPECT_EQ(r.status, 0);
        EXPECT_NE(r.out.find("usage: zibel "), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("RT_RCDATA"), std::string::npos) << r.out;
    }
}

TEST_F(ResourceCommands, ErrorsNameTheProblemAndWriteNothing)
{
    const std::string exe = path("quiz.exe"), data = path("data.bin"), text = path("notes.txt");
    saveText(data, "bytes");
    // The text starts with the MZ signature of an executable, so looking at the first two bytes
    // would not be enough to refuse it.
    saveText(text, "MZ is not enough");
    // Neither out nor the folder of nowhere exists. Every case has to keep it so, or the listing
    // below changes.
    const std::string missing = path("missing.exe"), out = path("out.exe"),
                      nowhere = path("no/dir/out.exe");
    // The status separates two kinds of failure: 2 for a command line that makes no sense, found
    // in the arguments themselves, and 1 for a file or resource that is missing or cannot be used.
    // message is only a part of the expected error text.
    struct Case {
        const char* what;
        int (*command)(int, char**);
        std::vector<std::string> args;
        int status;
        std::string message;
    } cases[] = {
        {"missing executable",
         runSetResourceCommand,
         {missing, "10", "1", data, "-o", out},
         1,
         "Cannot open '" + missing + "'"},
        {"not an executable",
         runSetResourceCommand,
         {text, "10", "1", data, "-o", out},
         1,
         "'" + text + "': not a Windows executable"},
        {"missing data file",
         runSetResourceCommand,
         {exe, "10", "1", path("nope.bin"), "-o", out},
         1,
         "Cannot open '" + path("nope.bin") + "'"},
        {"number out of range",
         runSetResourceCommand,
         {exe, "10", "70000", data, "-o", out},
         2,
         "resource number 70000 is larger than 65535"},
        {"name with a space",
         runSetResourceCommand,
         {exe, "MY TYPE", "1", data, "-o", out},
         2,
         "printable ASCII"},
        {"too few arguments",
         runSetResourceCommand,
         {exe, "10", "1"},
         2,
         "usage: zibel set-resource"},
        {"unknown option",
         runSetResourceCommand,
         {exe, "10", "1", data, "--force"},
         2,
         "unknown option --force"},
        {"bad language",
         runSetResourceCommand,
         {exe, "10", "1", data, "--language", "fr"},
         2,
         "--language needs a number"},
        {"unwritable output",
         runSetResourceCommand,
         {exe, "10", "1", data, "-o", nowhere},
         1,
         "Cannot write '" + nowhere + "'"},
        {"no such resource",
         runGetResourceCommand,
         {exe, "PATCH", "999", out},
         1,
         "'" + exe + "' has no resource PATCH 999"},
        {"name is not a number",
         runGetResourceCommand,
         {exe, "IMG", "X401", out},
         1,
         "has no resource IMG X401"},
        {"get from a missing executable",
         runGetResourceCommand,
         {missing, "10", "1", out},
         1,
         "Cannot open '" + missing + "'"},
        {"too many arguments",
         runGetResourceCommand,
         {exe, "10", "1", out, "extra"},
         2,
         "usage: zibel get-resource"},
    };
    // Taken once, after the input files are written, and compared after each case. A case that
    // leaves a file behind therefore makes the later ones fail too, so the first failure reported
    // is the one to look at.
    const Bytes exeBefore = fileBytes(exe);
    const std::vector<std::string> filesBefore = listing();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Result r = run(c.command, c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos)
            << "have: " << r.err << "want: " << c.message;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(listing(), filesBefore) << "a file was written or left behind";
        // This matters most for the cases without -o, such as the unknown option, where quiz.exe
        // itself is the file that would be written.
        EXPECT_EQ(fileBytes(exe), exeBefore);
    }
}

}  // namespace
