#pragma once
// Counts the heap allocations of the whole process (malloc and its relatives, operator new) while
// counting is switched on, keeping the return address of each so that a report can say which
// library asked: our program or the OpenGL driver, SDL, X11... It also keeps our own program's
// live heap and its peak. Linking allocCounter.cpp into a program replaces its allocation
// functions; nothing else changes.

#include <cstdint>
#include <cstdio>

namespace allocCounter {

// Clears the counts and starts counting, on every thread.
void start();
// Stops counting and finds out who called; `ourProgram` names this program's own share.
void stop(const char* ourProgram);
std::uint64_t count();

// Bytes that our program's own code holds on the heap now, and the most it ever held, counted
// from the start of the process.
std::int64_t ourHeapBytes();
std::int64_t ourPeakHeapBytes();

// One line per calling library with its count, then the symbols of our own call sites, if any.
void report(std::FILE* out);

}  // namespace allocCounter
