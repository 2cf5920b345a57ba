/*
 * Keeps errors and warnings in one list in the order they are reported, and sorts them by line
 * only for printing. Two free functions make the prefix that names a question and field, and parse
 * it back, so their formats must change together.
 */
#include "authoring/base/diagnostics.h"

#include <algorithm>
#include <climits>

void Diagnostics::error(const std::string& file, int line, const std::string& text)
{
    all_.push_back({true, file, line, text});
    ++errorCount_;
}

void Diagnostics::warning(const std::string& file, int line, const std::string& text)
{
    all_.push_back({false, file, line, text});
}

void Diagnostics::print(std::FILE* out) const
{
    // In the order of the file, messages about the file as a whole last.
    std::vector<Diagnostic> sorted = all_;
    auto order = [](const Diagnostic& d) { return d.line > 0 ? d.line : INT_MAX; };
    // Works on a copy, so all() keeps the order of reporting; the stable sort keeps that order
    // among messages on the same line.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const Diagnostic& a, const Diagnostic& b) { return order(a) < order(b); });
    for (const Diagnostic& d : sorted) {
        if (d.line > 0)
            std::fprintf(out, "%s:%d: %s: %s\n", d.file.c_str(), d.line,
                         d.isError ? "error" : "warning", d.text.c_str());
        else
            std::fprintf(out, "%s: %s: %s\n", d.file.c_str(), d.isError ? "error" : "warning",
                         d.text.c_str());
    }
}

std::string fieldPrefix(int question, const char* field)
{
    if (question > 0)
        return "question " + std::to_string(question) + ", " + field + ": ";
    return std::string(field) + ": ";
}

std::size_t splitFieldPrefix(const std::string& text, int& question, std::string& field)
{
    question = 0;
    field.clear();
    std::size_t at = 0;
    int number = 0;
    const std::string kQuestion = "question ";
    if (text.compare(0, kQuestion.size(), kQuestion) == 0) {
        at = kQuestion.size();
        const std::size_t digits = at;
        // Three digits at most, so number cannot overflow: "question 1234, " stops before the 4
        // and then fails the test for ", ".
        while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - digits < 3)
            number = number * 10 + (text[at++] - '0');
        if (at == digits || text.compare(at, 2, ", ") != 0)
            return 0;
        at += 2;
    }
    // A field name is lower case with underscores, as the source writes it.
    const std::size_t name = at;
    while (at < text.size() && ((text[at] >= 'a' && text[at] <= 'z') || text[at] == '_'))
        ++at;
    if (at == name || text.compare(at, 2, ": ") != 0)
        return 0;
    // Set only after the whole prefix has matched, so a failed parse leaves 0 and "". For
    // "question 3, answer: x" the field spans 12 to 17 and the result is 20, the index of x.
    question = number;
    field = text.substr(name, at - name);
    return at + 2;
}
