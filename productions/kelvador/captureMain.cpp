// demo-capture: KELVADOR on the demo system's capture (demosystem/program/program.h), written to
// PNG files or a video; --help lists the options.

#include "demosystem/program/program.h"
#include "productions/kelvador/production.h"

using namespace demosystem;

int main(int argc, char** argv) { return runCapture(kelvador, argc, argv); }
