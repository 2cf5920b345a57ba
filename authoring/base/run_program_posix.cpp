#include "authoring/base/run_program.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <cstring>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

// The tool's environment without the variables named.
std::vector<char*> environmentWithout(const std::vector<std::string>& names)
{
    std::vector<char*> kept;
    for (char** entry = environ; *entry; ++entry) {
        bool hidden = false;
        for (const std::string& name : names)
            hidden = hidden || (std::strncmp(*entry, name.c_str(), name.size()) == 0 &&
                                (*entry)[name.size()] == '=');
        if (!hidden)
            kept.push_back(*entry);
    }
    kept.push_back(nullptr);
    return kept;
}

// Writes what is left of text to fd, which does not block; true when all of it is written or
// the reader has gone (then the rest is not wanted).
bool feed(int fd, const std::string& text, std::size_t& written)
{
    while (written < text.size()) {
        const ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n > 0) {
            written += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        return n < 0 && errno != EAGAIN;
    }
    return true;
}

// The pipe to the program's standard input. Its ends are closed on exec: the program gets the
// reading end as its standard input (dup2 clears the flag), and no other copy stays open to keep
// it from seeing the end. While the tool holds the writing end, SIGPIPE is ignored, so that a
// program that ends before reading all of it makes the write fail rather than end the tool.
struct InputPipe {
    int readEnd = -1;
    int writeEnd = -1;
    bool ignoringSigpipe = false;
    struct sigaction previous = {};

    bool open()
    {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0)
            return false;
        readEnd = ends[0];
        writeEnd = ends[1];
        // Only the tool's end does not block: the program reads as it would from any pipe.
        return fcntl(writeEnd, F_SETFL, O_NONBLOCK) == 0;
    }
    // Once the program has started, which would inherit the ignored signal.
    void ignoreSigpipe()
    {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        ignoringSigpipe = sigaction(SIGPIPE, &ignore, &previous) == 0;
    }
    static void closeEnd(int& fd)
    {
        if (fd >= 0)
            close(fd);
        fd = -1;
    }
    ~InputPipe()
    {
        closeEnd(readEnd);
        closeEnd(writeEnd);
        if (ignoringSigpipe)
            sigaction(SIGPIPE, &previous, nullptr);
    }
};

}  // namespace

RunResult runProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::string& logPath, int timeoutSeconds, const RunInput& input)
{
    RunResult result;
    InputPipe pipe;
    const bool piped = !input.standardInput.empty();
    if (piped && !pipe.open())
        return result;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    if (posix_spawn_file_actions_init(&files) != 0)
        return result;
    if (piped)
        posix_spawn_file_actions_adddup2(&files, pipe.readEnd, 0);
    else
        posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    std::vector<char*> environment = environmentWithout(input.withoutVariables);
    pid_t pid = 0;
    const int spawned =
        posix_spawnp(&pid, program.c_str(), &files, nullptr, argv.data(), environment.data());
    posix_spawn_file_actions_destroy(&files);
    InputPipe::closeEnd(pipe.readEnd);  // the program's copy is the one that counts
    if (spawned != 0) {
        if (spawned == ENOENT)
            result.outcome = RunOutcome::kNotFound;
        return result;
    }
    if (piped)
        pipe.ignoreSigpipe();
    std::size_t written = 0;
    // Polled, so that no signal handler or thread of the tool's is needed for the time limit, and
    // the input is fed as the program makes room for it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    int status = 0;
    for (;;) {
        if (pipe.writeEnd >= 0 && feed(pipe.writeEnd, input.standardInput, written))
            InputPipe::closeEnd(pipe.writeEnd);
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            break;
        if (done < 0 && errno != EINTR)
            return result;
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(pid, SIGKILL);
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            result.outcome = RunOutcome::kTimedOut;
            return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    result.outcome = RunOutcome::kExited;
    // A program ended by a signal reports 128 + the signal, as shells do.
    result.exitCode =
        WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    return result;
}
