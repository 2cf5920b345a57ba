// A built quiz back into its source and media files, named as `zibel extract` writes them
// (quiz.toml, question-01.png, answer-01.jpg, clip-01.wav, ...), so that `zibel build` on them
// makes the same quiz again. The studio opens executables through the same function.
#pragma once

#include <string>
#include <vector>

struct ExtractedFile {
    std::string name;  // relative to the quiz folder
    std::vector<unsigned char> bytes;
};

enum ExtractionResult {
    kExtractionOk,
    kExtractionNotQuiz,        // not an executable that holds a quiz the player reads
    kExtractionNoSource,       // the player reads it, but no source can say what it reads
    kExtractionNoRewardCodes,  // the reward codes cannot be read (and keepGoing was not set)
};

// Reads the quiz of exe through the player's own reader. exeName (UTF-8) goes into the source's
// first comment line. On kExtractionOk files holds quiz.toml first, then the media files; with
// keepGoing, a quiz whose reward codes cannot be read is extracted without them, and why then
// says so (else why is empty). On failure, why says what is wrong.
ExtractionResult extractQuiz(const std::vector<unsigned char>& exe, const std::string& exeName,
                             bool keepGoing, std::vector<ExtractedFile>& files, std::string& why);
