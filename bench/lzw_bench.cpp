// Expanding and writing one block at the largest size the player takes (30000 bytes), with zlib's
// inflate and deflate of the same bytes as a yardstick.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "authoring/package/lzw_encoder.h"
#include "content/lzw.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Builds the one input that all four benchmarks share, words from the table each followed by a
// space, so that their rates compare work on identical bytes.
Bytes quizText()
{
    static const char* words[] = {"Quelle",      "est",  "la",    "capitale",   "de",
                                  "l'\xE9t\xE9", "|",    "BRAVO", "r\xE9ponse", "\r\n",
                                  "Zibel",       "quiz", "?"};
    // The fixed seed makes each call return the same bytes, as the standard defines mt19937's
    // sequence exactly.
    std::mt19937 random(17);
    Bytes data;
    while (data.size() < static_cast<std::size_t>(kLzwMaxOutputBytes)) {
        std::string word = words[random() % (sizeof words / sizeof *words)];
        word += ' ';
        // The outer loop tests the size only between words, so this test cuts the last word to end
        // at exactly kLzwMaxOutputBytes.
        for (char c : word)
            if (data.size() < static_cast<std::size_t>(kLzwMaxOutputBytes))
                data.push_back(static_cast<unsigned char>(c));
    }
    return data;
}

void BM_DecodeLzw(benchmark::State& state)
{
    // Encoding stays outside the timed loop; only the expansion and the release of its buffer are
    // measured.
    const Bytes data = quizText();
    const Bytes stream = encodeLzw(data.data(), data.size());
    for (auto _ : state) {
        unsigned char* out = nullptr;
        int length = 0;
        int result = decodeLzw(stream.data(), static_cast<int>(stream.size()), &out, &length);
        // SkipWithError does not leave the loop body, so the buffer is still freed below. Only the
        // length is compared, not the content.
        if (result != kLzwOk || length != static_cast<int>(data.size()))
            state.SkipWithError("decode");
        std::free(out);
    }
    // Counts expanded bytes, not packed ones, so the rates of both formats share one scale.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(data.size()));
}

void BM_EncodeLzw(benchmark::State& state)
{
    const Bytes data = quizText();
    for (auto _ : state)
        benchmark::DoNotOptimize(encodeLzw(data.data(), data.size()));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(data.size()));
}

void BM_ZlibInflate(benchmark::State& state)
{
    const Bytes data = quizText();
    // compressBound gives the worst-case size, so incompressible data would fit too.
    Bytes packed(compressBound(data.size()));
    uLongf packedLength = packed.size();
    compress2(packed.data(), &packedLength, data.data(), data.size(), Z_DEFAULT_COMPRESSION);
    // Allocated once and reused, whereas decodeLzw hands over a buffer to free in each iteration.
    Bytes out(data.size());
    for (auto _ : state) {
        // uncompress takes the capacity here and overwrites it with the length written, so it is
        // set anew each time.
        uLongf length = out.size();
        if (uncompress(out.data(), &length, packed.data(), packedLength) != Z_OK)
            state.SkipWithError("inflate");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(data.size()));
}

void BM_ZlibDeflate(benchmark::State& state)
{
    const Bytes data = quizText();
    Bytes packed(compressBound(data.size()));
    for (auto _ : state) {
        // Reset for the same reason: compress2 leaves the packed size in it, too small a capacity
        // for the next round.
        uLongf packedLength = packed.size();
        compress2(packed.data(), &packedLength, data.data(), data.size(), Z_DEFAULT_COMPRESSION);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(data.size()));
}

}  // namespace

BENCHMARK(BM_DecodeLzw);
BENCHMARK(BM_EncodeLzw);
BENCHMARK(BM_ZlibInflate);
BENCHMARK(BM_ZlibDeflate);
BENCHMARK_MAIN();
