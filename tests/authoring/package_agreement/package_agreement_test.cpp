// Packages on the edges of the format, each with one answer: what the player makes of it. The
// player's parser, its whole reader on the stored blocks, and the real `zibel info` and
// `zibel extract` must all give that answer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "authoring/exe/pe_resources.h"
#include "authoring/package/quiz_blocks.h"
#include "authoring/source/quiz_source.h"
#include "content/package_parser.h"
#include "content/quiz_reader.h"
#include "tests/authoring/pe_resources/tiny_image.h"
#include "tests/support/package_bytes.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_folder.h"
#include "zibel_settings.h"

namespace {

// One package and the single answer that the parser, the reader and the two commands must agree
// on. When refused is set, the fields after it are not looked at.
struct Edge {
    const char* name;
    PackageBytes package;
    // The answer. refused: part of the reason the player refuses the package, null when it reads
    // it as kind, slots and hint mode (every package here has two questions). noSource: part of why no quiz source says what the player
    // read, null when extract writes one.
    const char* refused;
    // One less than the kind byte in the package, so a byte of 0 is expected as -1 and a byte of 9
    // as 8.
    int kind;
    int slots;
    int hintMode;
    const char* noSource;
};

// Two questions with two answers each, where only the first question's second answer is empty. The
// player reads it, but extract cannot write it as a source.
PackageBytes emptySecondAnswer()
{
    PackageBytes p;
    p.byte(0).byte(1).byte(2).byte(2);
    p.text("Titre").text("Auteur").text("Explication").text("Gauche").text("Droite");
    p.text("a1").text("").text("q1").text("a2").text("b2").text("q2");
    // The last three bytes are the colour that expectRead and the info output are checked against.
    p.byte(0).byte(10).byte(20).byte(30);
    return p;
}

// An answer one byte longer than the 259 that fit, so the package must be refused.
PackageBytes longAnswer()
{
    PackageBytes p;
    p.byte(0).byte(1).byte(1).byte(1);
    p.text("Titre").text("Auteur").text("Explication").text("Gauche").text("Droite");
    p.text(std::string(260, 'a')).text("q1");
    p.byte(0).byte(10).byte(20).byte(30);
    return p;
}

const char kBadSlots[] = "neither 1 nor 2";

// The rows fall into three groups: refused by all, read by the player but with no source to match,
// and, in the last row, read and extracted in full.
const Edge kEdges[] = {
    {"slot byte 0", samplePackage(2, 0, 0, 0), kBadSlots, 0, 0, 0, nullptr},
    {"slot byte 3", samplePackage(2, 3, 0, 0), kBadSlots, 0, 0, 0, nullptr},
    {"kind byte 0", samplePackage(2, 1, 0, 0, 0), nullptr, -1, 1, 0, "kind byte is 0"},
    {"kind byte 9", samplePackage(2, 1, 0, 0, 9), nullptr, 8, 1, 0, "kind byte is 9"},
    {"hint mode 8, no hint texts", samplePackage(2, 1, 8, 0), nullptr, 0, 1, 8, "hint mode is 8"},
    {"slot byte 2 with an empty second answer", emptySecondAnswer(), nullptr, 0, 2, 0,
     "empty second answer"},
    {"an answer of 260 bytes", longAnswer(), "longer than its field", 0, 0, 0, nullptr},
    {"two slots, paired hints", samplePackage(2, 2, 3, 2), nullptr, 0, 2, 3, nullptr},
};

// Two reward codes, each ended by CR LF. They are the same for all packages, so any difference in
// the outcome comes from the package.
const std::vector<unsigned char> kCodes = {'u', 'n', '\r', '\n', 'd', 'e', 'u', 'x', '\r', '\n'};

void expectRead(const QuizState& state, const Edge& e)
{
    EXPECT_EQ(state.kind, e.kind) << e.name;
    EXPECT_EQ(state.slotsPerQuestion, e.slots) << e.name;
    EXPECT_EQ(state.hintMode, e.hintMode) << e.name;
    // The colour ends the package: read right, the layout was walked right.
    EXPECT_EQ(state.accentRed, 10) << e.name;
    EXPECT_EQ(state.accentBlue, 30) << e.name;
}

// Gives each package to the parser as plain bytes, then to the whole reader in stored form, and
// expects the same answer from both.
TEST(PackageAgreement, PlayerParserAndReader)
{
    for (const Edge& e : kEdges) {
        const std::vector<unsigned char>& bytes = e.package.bytes;
        QuizState parsed;
        const PackageResult r = parsePackage(bytes.data(), static_cast<int>(bytes.size()), &parsed);
        if (e.refused) {
            EXPECT_NE(r, kPackageOk) << e.name;
            EXPECT_NE(std::string(packageResultText(r)).find(e.refused), std::string::npos)
                << e.name << ": " << packageResultText(r);
        } else {
            // Leaves the test on failure, because the fields of a refused package say nothing.
            ASSERT_EQ(r, kPackageOk) << e.name;
            expectRead(parsed, e);
        }

        // The same bytes stored as a built quiz stores them, through the whole reader.
        StoredBlock package, codes;
        std::string why;
        // The key position for the package differs from the 0 used for the codes. quizExecutable
        // stores its blocks with the same pair, so both tests cover the same stored form.
        ASSERT_TRUE(storeBlock(bytes, true, kPackageKeyPosition, package, why)) << why;
        ASSERT_TRUE(storeBlock(kCodes, true, 0, codes, why)) << why;
        QuizState state;
        QuizReading reading;
        // The StoredBytes values only point into the two blocks, so package and codes must live
        // until the call returns.
        const LoadOutcome outcome =
            readQuiz(&state, StoredBytes{kBuiltInBlock, kBuiltInBlockSize},
                     StoredBytes{package.bytes.data(), static_cast<int>(package.bytes.size())},
                     StoredBytes{codes.bytes.data(), static_cast<int>(codes.bytes.size())}, nullptr,
                     nullptr, &reading);
        if (e.refused) {
            // The outcome is the same for any refused package; which reason it was has to be taken
            // from the reading.
            EXPECT_EQ(outcome, kLoadPackageFailed) << e.name;
            EXPECT_NE(std::string(packageResultText(reading.package.refusal)).find(e.refused),
                      std::string::npos)
                << e.name;
        } else {
            ASSERT_EQ(outcome, kLoadOk) << e.name;
            // Makes sure the load went through the deciphering step and did not succeed without
            // it.
            EXPECT_TRUE(reading.package.deciphered) << e.name;
            expectRead(state, e);
        }
    }
}

class PackageAgreementTool : public ScratchFolderTest {
protected:
    // A stand-in player carrying the package and the reward codes, stored as a build stores them.
    std::string quizExecutable(const Edge& e)
    {
        StoredBlock package, codes;
        std::string why;
        EXPECT_TRUE(storeBlock(e.package.bytes, true, kPackageKeyPosition, package, why)) << why;
        EXPECT_TRUE(storeBlock(kCodes, true, 0, codes, why)) << why;
        const std::vector<unsigned char> player = tiny::image({});
        std::vector<ResourceEntry> entries;
        // The package goes under number 104 and the codes under 105, both of type PATCH. The
        // commands find the quiz by these names, so a change on either side must be made on both.
        putResource(entries, ResourceName::fromText("PATCH"), ResourceName::fromNumber(104),
                    package.bytes);
        putResource(entries, ResourceName::fromText("PATCH"), ResourceName::fromNumber(105),
                    codes.bytes);
        std::vector<unsigned char> exe;
        EXPECT_TRUE(writeResources(player, entries, exe, why)) << why;
        const std::string file = path("quiz.exe");
        // The unnamed stream closes at the end of this statement, so the file is complete on disk
        // before its path is given to another process. Each call overwrites the quiz.exe of the
        // one before.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(exe.data()),
                   static_cast<std::streamsize>(exe.size()));
        return file;
    }
};

TEST_F(PackageAgreementTool, InfoAndExtract)
{
    for (const Edge& e : kEdges) {
        const std::string exe = quizExecutable(e);
        const std::string folder = path("extracted");
        // Clears what the previous package left; otherwise the checks below that the folder or its
        // quiz.toml is absent could fail for an old extraction.
        std::filesystem::remove_all(folder);
        const ProgramRun info = runProgram(ZIBEL_EXE, {"info", exe});
        const ProgramRun extract = runProgram(ZIBEL_EXE, {"extract", exe, "-o", folder});
        if (e.refused) {
            for (const ProgramRun& run : {info, extract}) {
                EXPECT_EQ(run.status, 1) << e.name;
                EXPECT_NE(run.err.find(e.refused), std::string::npos) << e.name << ":\n" << run.err;
            }
            // A refused package must not even leave an empty folder.
            EXPECT_FALSE(std::filesystem::exists(folder)) << e.name;
            continue;
        }

        ASSERT_EQ(info.status, 0) << e.name << "\n" << info.err;
        // The numbers are searched for in brackets, so kind -1 must show as "(-1)". The colour is
        // 10, 20, 30 in hex: 0A, 14, 1E.
        for (const std::string& want :
             {"(" + std::to_string(e.kind) + ")",
              "questions:    2, " + std::to_string(e.slots) + " answer",
              "(" + std::to_string(e.hintMode) + ")", std::string("colour:       #0A141E")})
            EXPECT_NE(info.out.find(want), std::string::npos)
                << e.name << ": no " << want << " in\n"
                << info.out;

        if (e.noSource) {
            // Here info has succeeded and extract still fails: the package can be read, but no
            // source could describe it. Only quiz.toml is required to be absent, not the folder.
            EXPECT_EQ(extract.status, 1) << e.name;
            EXPECT_NE(extract.err.find(e.noSource), std::string::npos) << e.name << ":\n"
                                                                       << extract.err;
            EXPECT_FALSE(std::filesystem::exists(folder + "/quiz.toml")) << e.name;
            continue;
        }
        ASSERT_EQ(extract.status, 0) << e.name << "\n" << extract.err;
        QuizSource source;
        Diagnostics d;
        // Reads the extracted source back, so the values are compared after the full way from
        // package to source.
        ASSERT_TRUE(readQuizSource(folder + "/quiz.toml", source, d)) << e.name;
        EXPECT_EQ(source.kind, e.kind) << e.name;
        EXPECT_EQ(source.slots, e.slots) << e.name;
        EXPECT_EQ(source.hintMode, e.hintMode) << e.name;
    }
}

}  // namespace
