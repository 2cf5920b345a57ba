// Messages of one command run: errors and warnings, each naming the file and, where known, the
// line, the question and the field.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

struct Diagnostic {
    bool isError;
    std::string file;
    int line;          // 0 when unknown
    std::string text;  // "question 3, answer: ..." (UTF-8)
};

class Diagnostics {
public:
    void error(const std::string& file, int line, const std::string& text);
    void warning(const std::string& file, int line, const std::string& text);
    bool hasErrors() const { return errorCount_ > 0; }
    const std::vector<Diagnostic>& all() const { return all_; }
    // "quiz.toml:12: error: question 3, answer: ..." one per line.
    void print(std::FILE* out) const;

private:
    std::vector<Diagnostic> all_;
    int errorCount_ = 0;
};

// "question 3, answer: " for a question's field, "title: " for a header field.
std::string fieldPrefix(int question, const char* field);

// Reads back the prefix that fieldPrefix makes at the start of a message: the question (0 for a
// header field) and the field, and where the rest of the message begins. 0, with question 0 and
// field "", when the message has none.
std::size_t splitFieldPrefix(const std::string& text, int& question, std::string& field);
