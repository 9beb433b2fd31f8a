// The demo program: TURNTABLE handed to the demo system, which reads the command line and runs it.

#include <demosystem/program/program.h>

#include "turntable.h"

using namespace demosystem;

int main(int argc, char** argv) { return runDemo(turntable, argc, argv); }
