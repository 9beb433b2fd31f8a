// The demo program: KELVADOR handed to the demo system, which reads the command line and runs it
// (demosystem/program/program.h). The data files are read from the current directory.

#include "demosystem/program/program.h"
#include "productions/kelvador/production.h"

using namespace demosystem;

// The setup dialog stays off unless the build switches it on (or --setup asks for it).
#ifndef DEMO_SHOW_SETUP_DIALOG
#define DEMO_SHOW_SETUP_DIALOG 0
#endif

int main(int argc, char** argv) { return runDemo(kelvador, argc, argv, DEMO_SHOW_SETUP_DIALOG); }
