// One judgement at the longest texts an answer field holds (259 bytes each). The near miss takes
// the slowest road: both edit distances over the full table, the anagram sort and the containment
// search all run before the verdict is known.
#include <benchmark/benchmark.h>

#include <string>

#include "judge/verdict.h"

namespace {

std::string answerText()
{
    static const char* const words[] = {"LEONARD",   "DE",          "VINCI",       "CH\xC2TEAU",
                                        "MARSEILLE", "CHARLEMAGNE", "L'\xC9T\xC9", "AUJOURD'HUI"};
    std::string text;
    for (int k = 0; text.size() < static_cast<std::size_t>(kMaxTextLength); ++k)
        text += std::string(words[k % 8]) + " ";
    text.resize(kMaxTextLength);
    return text;
}

// Distance 3 from the answer, with other letters: "y a de l'idée" after every test has run.
std::string nearMiss(std::string text)
{
    text[10] = 'X';
    text[130] = 'Y';
    text[250] = 'Z';
    return text;
}

void judgeNearMiss(benchmark::State& state)
{
    const std::string accepted = answerText();
    const std::string typed = nearMiss(accepted);
    JudgeWorkspace workspace;
    for (auto _ : state)
        benchmark::DoNotOptimize(judgeVerdict(accepted.c_str(), typed.c_str(), workspace));
}
BENCHMARK(judgeNearMiss);

void judgeRightAnswer(benchmark::State& state)
{
    const std::string accepted = answerText();
    JudgeWorkspace workspace;
    for (auto _ : state)
        benchmark::DoNotOptimize(judgeVerdict(accepted.c_str(), accepted.c_str(), workspace));
}
BENCHMARK(judgeRightAnswer);

void editDistanceOnly(benchmark::State& state)
{
    const std::string a = answerText();
    const std::string b = nearMiss(a);
    static EditDistanceTable table;
    for (auto _ : state)
        benchmark::DoNotOptimize(editDistance(a.c_str(), b.c_str(), table));
}
BENCHMARK(editDistanceOnly);

}  // namespace

BENCHMARK_MAIN();
