// A damaged picture through the real tool: build, check and html each refuse it on the line that
// names it, exit 1 and write nothing, where a picture that stb_image refuses without a reason
// once ended the tool with a segmentation fault.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/authoring/quiz_build/quiz_fixture.h"
#include "tests/support/picture_files.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_folder.h"

namespace {

class DamagedPicture : public ScratchFolderTest {};

}  // namespace

TEST_F(DamagedPicture, EveryCommandThatReadsTheSourceRefusesIt)
{
    std::vector<unsigned char> cutBmp = picture_files::bmpFile(8, 8);
    cutBmp.resize(cutBmp.size() - 10);
    const struct {
        const char* name;
        std::vector<unsigned char> bytes;
        const char* problem;
    } pictures[] = {
        {"damaged.jpg", picture_files::shortHuffmanSegmentJpeg(),
         "is a damaged JPEG (a Huffman table runs past the end of its segment)"},
        {"cut.bmp", cutBmp, "is a damaged BMP (cut short"},
    };
    const std::string player = path("player.exe");
    const std::vector<unsigned char> playerBytes = quiz_fixture::minimalPlayer();
    saveText(player, std::string(playerBytes.begin(), playerBytes.end()));
    const struct {
        std::vector<std::string> args;  // after the source
        bool toStandardOutput;          // where the command prints its diagnostics
    } commands[] = {
        {{"build", "-o", path("out.exe"), "--player", player}, false},
        {{"check", "--no-slips"}, true},
        {{"html", "-o", path("out.html")}, false},
    };
    const std::string source = path("quiz.toml");
    for (const auto& picture : pictures) {
        saveText(source, std::string("title = \"Essai\"\nkind = \"picture\"\nrewards = [\"a\"]\n"
                                     "[[question]]\nanswer = \"Lyon\"\npicture = \"") +
                             picture.name + "\"\n");
        saveText(path(picture.name), std::string(picture.bytes.begin(), picture.bytes.end()));
        const std::vector<std::string> inputs = listing();
        for (const auto& c : commands) {
            SCOPED_TRACE(c.args[0] + " " + picture.name);
            std::vector<std::string> args = c.args;
            args.insert(args.begin() + 1, source);
            const ProgramRun run = runProgram(ZIBEL_EXE, args);
            EXPECT_EQ(run.status, 1) << run.out << run.err;
            const std::string said = c.toStandardOutput ? run.out : run.err;
            const std::string want = source +
                                     ":6: error: question 1, picture: " + path(picture.name) + " " +
                                     picture.problem;
            EXPECT_NE(said.find(want), std::string::npos) << "want " << want << " in\n" << said;
            if (c.toStandardOutput) {  // check counts the error apart from the warnings
                EXPECT_NE(run.out.find("1 answer checked, 1 error, 0 warnings"), std::string::npos)
                    << run.out;
            }
            EXPECT_EQ(listing(), inputs);
        }
    }
}
