// The demo program: LANTERN handed to the demo system, which reads the command line and runs it.

#include <demosystem/program/program.h>

#include "lantern.h"

using namespace demosystem;

int main(int argc, char** argv) { return runDemo(lantern, argc, argv); }
