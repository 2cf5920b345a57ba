/*
 * Writes the input to a fixed-name file, has runWithStreams run the program on it, then reads both
 * output files back; runs sharing a folder must not overlap.
 */
#include "tests/support/program_run.h"

#include <fstream>
#include <iterator>

namespace {

std::string fileText(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
#ifdef _WIN32
    std::string text;
    // A CR is dropped only right before an LF, so "a\r\r\n" becomes "a\r\n".
    for (std::size_t i = 0; i < raw.size(); ++i)
        if (raw[i] != '\r' || i + 1 == raw.size() || raw[i + 1] != '\n')
            text += raw[i];
    return text;
#else
    return raw;
#endif
}

}  // namespace

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& input)
{
    const char* inputFile = "program_run_input.txt";
    const char* outputFile = "program_run_output.txt";
    const char* errorFile = "program_run_error.txt";
    // The temporary stream closes with this statement, flushing the input before the program reads
    // it.
    std::ofstream(inputFile, std::ios::binary) << input;
    ProgramRun run;
    run.status = runWithStreams(program, args, inputFile, outputFile, errorFile);
    run.out = fileText(outputFile);
    run.err = fileText(errorFile);
    return run;
}
