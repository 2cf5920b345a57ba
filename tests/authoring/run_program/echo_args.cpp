// The program that run_program_test runs: prints its arguments, each followed by '|'; --exit N
// ends with status N, --stderr writes a line to each output, --read counts the bytes of its
// standard input, --env NAME prints that variable ("unset" when it is not), --sleep waits 30 s.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

int main(int argc, char** argv)
{
    const std::string first = argc > 1 ? argv[1] : "";
    if (first == "--exit" && argc > 2)
        return std::atoi(argv[2]);
    if (first == "--sleep") {
        std::this_thread::sleep_for(std::chrono::seconds(30));
        return 0;
    }
    if (first == "--stderr") {
        std::fputs("out\n", stdout);
        std::fflush(stdout);
        std::fputs("err\n", stderr);
        return 0;
    }
    if (first == "--env" && argc > 2) {
        const char* value = std::getenv(argv[2]);
        std::fputs(value ? value : "unset", stdout);
        return 0;
    }
    if (first == "--read") {
        long n = 0;
        while (std::getchar() != EOF)
            ++n;
        std::printf("%ld", n);
        return 0;
    }
    for (int i = 1; i < argc; ++i)
        std::printf("%s|", argv[i]);
    return 0;
}
