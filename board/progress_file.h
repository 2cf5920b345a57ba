// The progress file: one line per answer field, each the field's text followed by CR LF, with no
// header and no count. Line n belongs to answer field 4000 + n. This half holds the byte rules
// (reading lines out of a mapped view, building the file's bytes, naming the file); the file
// system and the controls are in progress_file_win.cpp.
#pragma once

#include <cstdint>
#include <string>

constexpr int kProgressLineMax = 80;  // bytes kept of one line; answer fields hold 80 characters

// Read state over a view of the whole file: the view may be null only when size is 0. position
// only grows; once it reaches or passes size, every further line is empty.
struct ProgressReader {
    const unsigned char* view;
    std::uint32_t size;
    std::uint32_t position;
};

// The bytes of one line as the file holds them: everything before its CR (or before the end of the
// view), uncut and with any byte 0 in it.
struct ProgressLine {
    const unsigned char* text;
    std::uint32_t length;
};

// Moves past the next line and says where its bytes lie; anything between the CR and the next LF
// is skipped.
ProgressLine nextProgressLine(ProgressReader* reader);

// Copies the next line into line (at least kProgressLineMax + 1 bytes) and moves past it: the
// line's bytes cut to their first 80. The copy is raw, so a byte 0 inside the line ends the text
// there.
void readProgressLine(ProgressReader* reader, char* line);

// Whether a progress file can be loaded into a board, as checkProgressFile finds it. The web page
// gets these values through the module's facts.
enum ProgressProblem {
    kProgressFits = 0,
    kProgressZeroByte = 1,   // a byte 0 in a line
    kProgressLongLine = 2,   // a line over kProgressLineMax bytes
    kProgressLoneBreak = 3,  // a CR without its LF, or an LF without its CR
    kProgressUnended = 4,    // bytes after the last CR LF
    kProgressOtherQuiz = 5,  // another count of lines than of answer fields
};

struct ProgressCheck {
    ProgressProblem problem;
    // The line (from 1) the problem is on; for kProgressFits and kProgressOtherQuiz, the count
    // of lines.
    int line;
};

// Whether the size bytes at file (null only when size is 0) can be loaded into a board of `fields`
// answer fields: nothing but lines of at most kProgressLineMax bytes other than 0, each ended by
// CR LF, exactly one per field (the player writes one line per field, so another count means
// another quiz). Such a file reads back through readProgressLine uncut.
ProgressCheck checkProgressFile(const unsigned char* file, std::uint32_t size, int fields);

// Appends one field's text and the CR LF that ends its line.
void appendProgressLine(std::string* file, const char* text);
// The same for a line of length bytes, which may hold bytes 0.
void appendProgressLine(std::string* file, const char* text, std::size_t length);

// Turns a path into its last component, in place: the part after the last backslash moves to the
// start of the buffer.
void keepFileNamePart(char* path);

// Turns an executable's file name into the progress file's name, in place, by overwriting its last
// three characters with "txt". A name shorter than three characters gets ".txt" appended instead,
// as long as it fits into bufferSize bytes.
void toProgressFileName(char* name, std::size_t bufferSize);
