// startup_bench: start-up from process start to the first frame on the screen, phase by phase,
// against its floor. It starts demo_probe (the demo with a stopwatch) and startup_floor (the same
// work done alone) in turn, each as a new process, a number of times; both report their phases
// through a pipe on descriptor 3, and the launch time is handed over in DEMO_PROBE_LAUNCHED_MS
// (the monotonic clock is the same in every process). Medians over the runs are printed.
//
//   startup_bench [--runs N] PROBE FLOOR      run from the folder that holds data/

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "bench/moment.h"

namespace {

// Per phase, the wall-clock and the processor milliseconds of each run; for the floor's phases
// done in a tight loop also the loop's median, otherwise the same again.
struct PhaseSamples {
    std::vector<double> wallMs;
    std::vector<double> cpuMs;
    std::vector<double> loopWallMs;
    std::vector<double> loopCpuMs;
};
using Samples = std::map<std::string, PhaseSamples>;

double median(std::vector<double> values)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Runs the program with its report pipe on descriptor 3 and its own output silenced; adds each
// "tag<TAB>phase<TAB>wall ms<TAB>processor ms[<TAB>loop wall ms<TAB>loop processor ms]" line to
// `samples` and the phase to `order` when it is new.
bool runOnce(const std::vector<const char*>& command, Samples& samples, std::vector<std::string>& order)
{
    int report[2];
    if (pipe(report) != 0) return false;
    char launched[32];
    std::snprintf(launched, sizeof launched, "%.3f", clockMs(CLOCK_MONOTONIC));
    const pid_t child = fork();
    if (child == 0) {
        if (report[0] != 3) close(report[0]);
        dup2(report[1], 3);
        if (report[1] != 3) close(report[1]);
        std::freopen("/dev/null", "w", stdout);
        setenv("DEMO_PROBE_LAUNCHED_MS", launched, 1);
        execv(command[0], const_cast<char* const*>(command.data()));
        std::perror(command[0]);
        _exit(127);
    }
    close(report[1]);
    std::FILE* in = fdopen(report[0], "r");
    char line[512];
    while (std::fgets(line, sizeof line, in)) {
        char* phase = std::strchr(line, '\t');
        char* wall = phase ? std::strchr(phase + 1, '\t') : nullptr;
        if (!wall) continue;
        *wall = '\0';
        double values[4] = {};
        const int got = std::sscanf(wall + 1, "%lf %lf %lf %lf", &values[0], &values[1], &values[2], &values[3]);
        if (got < 2) continue;
        if (got < 4) {
            values[2] = values[0];
            values[3] = values[1];
        }
        const std::string name = phase + 1;
        if (!samples.count(name)) order.push_back(name);
        PhaseSamples& phaseSamples = samples[name];
        phaseSamples.wallMs.push_back(values[0]);
        phaseSamples.cpuMs.push_back(values[1]);
        phaseSamples.loopWallMs.push_back(values[2]);
        phaseSamples.loopCpuMs.push_back(values[3]);
    }
    std::fclose(in);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string ratio(double ours, double floor)
{
    if (floor <= 0) return "-";
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", ours / floor);
    return text;
}

}  // namespace

int main(int argc, char** argv)
{
    int runs = 10;
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--runs") == 0) {
        runs = std::max(1, std::atoi(argv[2]));
        first = 3;
    }
    if (argc - first != 2) {
        std::fprintf(stderr, "usage: startup_bench [--runs N] PROBE FLOOR\n");
        return 2;
    }
    Samples ours, floor;
    std::vector<std::string> order, floorOrder;
    for (int run = 0; run < runs; ++run) {
        if (!runOnce({argv[first], "startup", nullptr}, ours, order) ||
            !runOnce({argv[first + 1], nullptr}, floor, floorOrder)) {
            std::fprintf(stderr, "startup_bench: a run failed (is a display there? run from the folder with data/)\n");
            return 1;
        }
    }

    std::printf(
        "Start-up, process start to first frame presented: medians of %d runs, in ms.\n"
        "wall: elapsed time; CPU: processor time of the process, all its threads (the steadier one on\n"
        "a shared machine). floor: the same work done alone (startup_floor), the first time in its\n"
        "process as a start-up does it; loop: its median in a tight loop, where the caches are warm\n"
        "and the memory is reused (pictures and bolts only).\n\n",
        runs);
    std::printf("%-48s %8s %8s %8s %8s %6s %8s %6s\n", "phase", "wall", "floor", "CPU", "floor", "ratio", "loop",
                "ratio");
    Moment floorTotal, loopTotal;
    for (const std::string& name : order) {
        if (name == "total") continue;
        const PhaseSamples& mine = ours[name];
        // The first frame's drawing is the production's fixed work: its floor is itself.
        const bool fixed = name.rfind("first frame", 0) == 0;
        const bool alone = floor.count(name) != 0;
        const PhaseSamples& least = fixed ? mine : floor[name];
        const Moment first{median(least.wallMs), median(least.cpuMs)};
        const Moment loop{median(least.loopWallMs), median(least.loopCpuMs)};
        floorTotal = floorTotal + first;
        loopTotal = loopTotal + loop;
        const double cpu = median(mine.cpuMs);
        std::printf("%-48s %8.2f %8.2f %8.2f %8.2f %6s %8.2f %6s%s\n", name.c_str(), median(mine.wallMs), first.wallMs,
                    cpu, first.cpuMs, ratio(cpu, first.cpuMs).c_str(), loop.cpuMs, ratio(cpu, loop.cpuMs).c_str(),
                    fixed   ? "  (the production's drawing)"
                    : alone ? ""
                            : "  (nothing alone)");
    }
    const double wall = median(ours["total"].wallMs), cpu = median(ours["total"].cpuMs);
    std::printf("\n%-48s %8.2f %8.2f %8.2f %8.2f %6s %8.2f %6s\n", "start-up total", wall, floorTotal.wallMs, cpu,
                floorTotal.cpuMs, ratio(cpu, floorTotal.cpuMs).c_str(), loopTotal.cpuMs,
                ratio(cpu, loopTotal.cpuMs).c_str());
    std::printf("%-48s %8s %8s %8s %8s %6s   (target: at most 1.25)\n", "wall ratio", "", "", "", "",
                ratio(wall, floorTotal.wallMs).c_str());
    return 0;
}
