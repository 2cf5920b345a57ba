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
