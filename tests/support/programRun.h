#pragma once
// A program run as a user would from a shell, with what it said kept for the test to read.

#include <string>

struct ProgramRun {
    int exitCode;     // -1 when it did not end by itself
    std::string out;  // its standard output
    std::string err;  // its standard error
};

// Runs a shell command line (without redirections of its output) to its end.
ProgramRun runProgram(const std::string& commandLine);
