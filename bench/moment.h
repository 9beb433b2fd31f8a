#pragma once
// The benchmarks' clocks: a moment on the wall clock and on the process's processor clock (all
// threads). On a shared machine the processor time is the steadier of the two.

#include <ctime>

inline double clockMs(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

struct Moment {
    double wallMs = 0;
    double cpuMs = 0;
};

inline Moment now() { return {clockMs(CLOCK_MONOTONIC), clockMs(CLOCK_PROCESS_CPUTIME_ID)}; }

inline Moment operator-(const Moment& a, const Moment& b) { return {a.wallMs - b.wallMs, a.cpuMs - b.cpuMs}; }
inline Moment operator+(const Moment& a, const Moment& b) { return {a.wallMs + b.wallMs, a.cpuMs + b.cpuMs}; }
