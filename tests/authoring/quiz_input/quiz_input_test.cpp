// Which files the commands read as a quiz source and which as a built quiz: by their bytes, never
// by their names, in every command that takes either; and the output each names by default.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/authoring/quiz_build/quiz_fixture.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_folder.h"

namespace {

const char kSource[] =
    "title = \"Essai\"\nkind = \"text\"\nslots = 2\nrewards = [\"a\"]\n"
    "[[question]]\ntext = \"Q\"\nanswer = \"Lyon\"\nsecond_answer = \"Nantes\"\n";

class QuizInput : public ScratchFolderTest {
protected:
    // quiz.txt and quiz.exe hold the source, built.txt and built.toml the quiz built from it.
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        saveText(path("quiz.txt"), kSource);
        saveText(path("quiz.exe"), kSource);
        const std::vector<unsigned char> player = quiz_fixture::minimalPlayer();
        saveText(path("player.exe"), std::string(player.begin(), player.end()));
        const ProgramRun built =
            runProgram(ZIBEL_EXE, {"build", path("quiz.txt"), "-o", path("built.txt"), "--player",
                                   path("player.exe")});
        ASSERT_EQ(built.status, 0) << built.err;
        std::filesystem::copy_file(path("built.txt"), path("built.toml"));
    }
};

}  // namespace

TEST_F(QuizInput, SourceOrBuiltQuizByWhatTheFileHolds)
{
    const std::string page = path("page.html");
    struct Row {
        std::vector<std::string> args;
        int status;
        std::string out;  // how a line of standard output begins, or "" when it must stay empty
        std::string err;  // the same for standard error
    };
    const Row rows[] = {
        {{"check", path("quiz.txt")}, 0, "2 answers checked, 0 warnings", ""},
        {{"check", path("quiz.exe")}, 0, "2 answers checked, 0 warnings", ""},
        {{"check", path("built.txt")}, 0, "2 answers checked, 0 warnings", ""},
        {{"check", path("built.toml")}, 0, "2 answers checked, 0 warnings", ""},
        {{"html", path("quiz.txt"), "-o", page}, 0, "wrote " + page + ": package ", ""},
        {{"html", path("built.toml"), "-o", page}, 0, "wrote " + page + ": package ", ""},
        {{"html", path("built.txt"), "-o", page, "--plain"},
         2,
         "",
         "zibel html: --plain is for a quiz source; an executable's quiz is kept as stored"},
        {{"build", path("quiz.exe"), "-o", path("again.exe"), "--player", path("player.exe")},
         0,
         "wrote " + path("again.exe") + ": 1 questions",
         ""},
        {{"build", path("built.txt"), "-o", path("again.exe"), "--player", path("player.exe")},
         1,
         "",
         path("built.txt") +
             ": error: this is a built quiz, not a quiz source; 'zibel extract' writes its "
             "source back"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args[0] + " " + row.args[1]);
        std::filesystem::remove(page);
        const ProgramRun run = runProgram(ZIBEL_EXE, row.args);
        EXPECT_EQ(run.status, row.status) << run.out << run.err;
        for (const auto& [text, want] : {std::pair{run.out, row.out}, {run.err, row.err}}) {
            if (want.empty())
                EXPECT_EQ(text, "");
            else
                EXPECT_NE(("\n" + text).find("\n" + want), std::string::npos) << text;
        }
        EXPECT_EQ(std::filesystem::exists(page), row.args[0] == "html" && row.status == 0);
    }
}

// Without -o both build and html name the output after the source, or after its folder for a
// quiz.toml, in the current folder.
TEST_F(QuizInput, DefaultOutputNames)
{
    std::filesystem::create_directories(folder_ / "quiz_input_capitals");
    const std::string named = path("quiz_input_capitals/quiz.toml");
    saveText(named, kSource);
    saveText(path("quiz_input_essai.txt"), kSource);
    struct Row {
        std::vector<std::string> args;
        std::string output;
    };
    const Row rows[] = {
        {{"build", named, "--player", path("player.exe")}, "quiz_input_capitals.exe"},
        {{"html", named}, "quiz_input_capitals.html"},
        {{"build", path("quiz_input_essai.txt"), "--player", path("player.exe")},
         "quiz_input_essai.exe"},
        {{"html", path("built.txt")}, "built.html"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args[0] + " " + row.args[1]);
        std::filesystem::remove(row.output);
        const ProgramRun run = runProgram(ZIBEL_EXE, row.args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out.rfind("wrote " + row.output + ":", 0), 0u) << run.out;
        EXPECT_TRUE(std::filesystem::exists(row.output));
        std::filesystem::remove(row.output);
    }
}
