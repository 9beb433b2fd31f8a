// run_cost PROGRAM [ARGUMENT...]: runs the program and writes what it cost, as the kernel
// accounts for the finished child, as one line on standard error after the program's own output:
//   cost <peak resident size in KiB> <processor time in microseconds>
// A child's peak counts the pages of the process that forked it, so measuring from inside a
// big test process would show that process's size; this small one adds the same few MiB to
// every run, which a run on an empty input shows. Exit status: the program's, 127 when it
// cannot be started.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: run_cost PROGRAM [ARGUMENT...]\n");
        return 127;
    }
    const pid_t child = fork();
    if (child == 0) {
        execv(argv[1], argv + 1);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child) return 127;
    std::fprintf(
        stderr, "cost %ld %ld\n", usage.ru_maxrss,
        (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000L + usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 127;
}
