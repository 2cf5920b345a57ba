/*
 * Table-driven checks of how progress bytes are read, written, validated and named, all in memory
 * with no file on disk. Reading goes through a ProgressReader whose position carries over from one
 * call to the next, so lines come strictly in order and a call past the end gives an empty line.
 * Two ways of reading are held apart: readProgressLine cuts the text for an answer field, while
 * nextProgressLine hands the line back whole for appendProgressLine to write again.
 * checkProgressFile is stricter than both and refuses files that the readers still get text from,
 * such as those with LF alone.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "board/progress_file.h"

namespace {

// Reads `count` lines from a file holding `bytes`.
std::vector<std::string> readLines(const std::string& bytes, int count)
{
    ProgressReader reader{reinterpret_cast<const unsigned char*>(bytes.data()),
                          static_cast<std::uint32_t>(bytes.size()), 0};
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        char line[kProgressLineMax + 1];
        // The filler is not 0 on purpose: a buffer left untouched at the end of the file, or a
        // missing closing 0, would bring Zs into the result.
        std::memset(line, 'Z', sizeof line);
        readProgressLine(&reader, line);
        lines.emplace_back(line);  // up to the first byte 0, as a field shows it
        // Also checked after calls past the end, since a position beyond size would put the next
        // read outside the bytes.
        EXPECT_LE(reader.position, reader.size);
    }
    return lines;
}

}  // namespace

TEST(ReadProgressLine, CuttingRules)
{
    const std::string hundred(100, 'x');
    const std::string eighty(80, 'x');
    std::string lfOnly = "one\ntwo\nthree\n";
    // The length of `want` sets how many lines are read, so trailing empty strings ask for lines
    // the file lacks. CR ends a line and the reader then skips past the next LF: "A\rjunk\nB\r\n"
    // gives A and B, but "A\rB" has no LF to stop at, so B is lost. With no CR at all, the whole
    // file is one line: 50 + 1 + 29 bytes make the 80 that are kept.
    struct Row {
        const char* what;
        std::string bytes;
        std::vector<std::string> want;
    } rows[] = {
        {"A and B for three fields", "A\r\nB\r\n", {"A", "B", ""}},
        {"a 100-byte line keeps 80, the next line still reads",
         hundred + "\r\nnext\r\n",
         {eighty, "next", ""}},
        {"exactly 80 bytes", eighty + "\r\nB\r\n", {eighty, "B"}},
        {"LF alone: the first field gets the first 80 bytes, line ends included",
         lfOnly,
         {lfOnly, "", ""}},
        {"a long LF-only file is cut at 80",
         std::string(50, 'a') + "\n" + std::string(50, 'b'),
         {std::string(50, 'a') + "\n" + std::string(29, 'b'), ""}},
        {"a byte 0 ends the text", std::string("ab\0cd\r\nE\r\n", 10), {"ab", "E"}},
        {"bytes between CR and LF are skipped", "A\rjunk\nB\r\n", {"A", "B"}},
        {"CR without LF ends the file", "A\rB", {"A", ""}},
        {"empty lines", "\r\n\r\nC\r\n", {"", "", "C"}},
        {"last line without CR LF", "A\r\nB", {"A", "B", ""}},
        {"empty file", "", {"", ""}},
        {"cp1252 bytes pass unchanged", "\xE9t\xE9\r\n", {"\xE9t\xE9"}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(readLines(row.bytes, static_cast<int>(row.want.size())), row.want) << row.what;
    }
}

// The lines a save keeps for fields that a board never built: whole, as the file holds them, and
// written back in the same bytes.
TEST(NextProgressLine, WholeLinesWrittenBackUnchanged)
{
    const std::string hundred(100, 'x');
    // `written` equals `bytes` only when each line read had a plain CR LF end. "A\rjunk\nB" comes
    // back as "A\r\nB\r\n", without the skipped bytes and with an end for B, and reading past the
    // end adds an empty line.
    struct Row {
        const char* what;
        std::string bytes;
        std::vector<std::string> want;
        std::string written;  // the lines appended again, one after the other
    } rows[] = {
        {"a 100-byte line stays whole",
         hundred + "\r\nB\r\n",
         {hundred, "B", ""},
         hundred + "\r\nB\r\n\r\n"},
        {"a byte 0 stays in its line",
         std::string("ab\0cd\r\n", 7),
         {std::string("ab\0cd", 5)},
         std::string("ab\0cd\r\n", 7)},
        {"bytes between CR and LF are not part of the line", "A\rjunk\nB", {"A", "B"},
         "A\r\nB\r\n"},
        {"empty file", "", {"", ""}, "\r\n\r\n"},
    };
    for (const Row& row : rows) {
        ProgressReader reader{reinterpret_cast<const unsigned char*>(row.bytes.data()),
                              static_cast<std::uint32_t>(row.bytes.size()), 0};
        std::vector<std::string> lines;
        std::string written;
        for (std::size_t i = 0; i < row.want.size(); ++i) {
            const ProgressLine line = nextProgressLine(&reader);
            lines.emplace_back(reinterpret_cast<const char*>(line.text), line.length);
            // The length is passed along because the text may hold a byte 0, and it is not cut off
            // at the line's end.
            appendProgressLine(&written, reinterpret_cast<const char*>(line.text), line.length);
        }
        EXPECT_EQ(lines, row.want) << row.what;
        EXPECT_EQ(written, row.written) << row.what;
    }
}

TEST(ReadProgressLine, NoViewReadsEmptyLines)
{
    ProgressReader reader{nullptr, 0, 0};
    char line[kProgressLineMax + 1] = "stale";
    readProgressLine(&reader, line);
    EXPECT_STREQ(line, "");
}

TEST(ProgressFileFormat, WriterAndReaderAgree)
{
    // The literal is split after \xE9 because a hex escape takes in all hex digits that follow,
    // and the c of "cole" is one.
    const char* fields[] = {"un", "", "deux mots",
                            ("\xE9"
                             "cole")};
    std::string file;
    for (const char* text : fields)
        appendProgressLine(&file, text);
    EXPECT_EQ(file, "un\r\n\r\ndeux mots\r\n\xE9"
                    "cole\r\n");
    // Five reads of a four-line file: the empty second field and the missing fifth line look the
    // same to the reader.
    EXPECT_EQ(readLines(file, 5), (std::vector<std::string>{"un", "", "deux mots",
                                                            "\xE9"
                                                            "cole",
                                                            ""}));
}

TEST(CheckProgressFile, RefusalsAndTheirLines)
{
    const std::string eighty(80, 'x');
    // `line` depends on the outcome: the number of lines in the file for kProgressFits and
    // kProgressOtherQuiz, the faulty line counted from 1 for the others. So "A\r\nB\r\n" against
    // 10 fields gives 2, and an empty file gives 0.
    struct Row {
        const char* what;
        std::string file;
        int fields;
        ProgressProblem problem;
        int line;
    };
    const Row rows[] = {
        {"one line per field", "un\r\n\r\nx\xE9\r\n", 3, kProgressFits, 3},
        {"no field, empty file", "", 0, kProgressFits, 0},
        {"80 bytes fit", "A\r\n" + eighty + "\r\n", 2, kProgressFits, 2},
        {"81 bytes on line 2", "A\r\n" + eighty + "x\r\n", 2, kProgressLongLine, 2},
        {"a byte 0 on line 2", std::string("A\r\nB\0\r\n", 6), 2, kProgressZeroByte, 2},
        {"a CR without its LF", "A\r\nB\rC\r\n", 2, kProgressLoneBreak, 2},
        {"a CR as the last byte", "A\r", 1, kProgressLoneBreak, 1},
        {"an LF without its CR", "A\nB\r\n", 1, kProgressLoneBreak, 1},
        {"a last line without its end", "A\r\nB", 2, kProgressUnended, 2},
        {"fewer lines than fields", "A\r\nB\r\n", 10, kProgressOtherQuiz, 2},
        {"more lines than fields", "A\r\nB\r\n", 1, kProgressOtherQuiz, 2},
        {"an empty file for a board", "", 2, kProgressOtherQuiz, 0},
        {"the first fault counts, not a later one", "A\nB\0", 5, kProgressLoneBreak, 1},
    };
    for (const Row& row : rows) {
        const ProgressCheck check =
            checkProgressFile(reinterpret_cast<const unsigned char*>(row.file.data()),
                              static_cast<std::uint32_t>(row.file.size()), row.fields);
        EXPECT_EQ(check.problem, row.problem) << row.what;
        EXPECT_EQ(check.line, row.line) << row.what;
    }
    // A null view of size 0 counts as an empty file, which fits a board without fields.
    EXPECT_EQ(checkProgressFile(nullptr, 0, 0).problem, kProgressFits);
}

TEST(ProgressFileName, FromExecutablePath)
{
    struct {
        const char* path;
        const char* want;
    } rows[] = {
        {"C:\\jeux\\Quiz.exe", "Quiz.txt"},
        {"C:\\jeux\\QUIZ.EXE", "QUIZ.txt"},  // lower case whatever the extension's case
        {"Z:\\a.b\\zibel-player.exe", "zibel-player.txt"},
        {"Quiz.exe", "Quiz.txt"},  // no folder at all
        {"C:\\x\\abc", "txt"},
        {"C:\\x\\ab", "ab.txt"},  // too short to overwrite: appended
        {"C:\\x\\", ".txt"},
    };
    // Both calls edit the buffer in place, and the folder must go first: the last three characters
    // are overwritten with "txt", which for a name as short as "ab" would reach into the path. A
    // bare "ab" gets ".txt" appended instead, so the text can grow and the buffer's size is
    // passed.
    for (const auto& row : rows) {
        char buffer[260];
        std::strcpy(buffer, row.path);
        keepFileNamePart(buffer);
        toProgressFileName(buffer, sizeof buffer);
        EXPECT_STREQ(buffer, row.want) << row.path;
    }
}
