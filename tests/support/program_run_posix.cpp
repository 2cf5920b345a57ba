/*
 * Forks a child that puts the three files on its standard streams and becomes the program, while
 * the parent waits for its exit status.
 */
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/program_run.h"

int runWithStreams(const std::string& program, const std::vector<std::string>& args,
                   const char* input, const char* output, const char* error)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        const int in = open(input, O_RDONLY);
        const int out = open(output, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(error, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // _exit skips the stdio buffers copied from the parent, which exit would write out a
        // second time.
        if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0)
            _exit(127);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int raw = 0;
    if (waitpid(child, &raw, 0) != child)
        return -1;
    // A program ended by a signal has no exit status, so it gives -1.
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}
