// The capture tool: TURNTABLE on the demo system's capture, written to PNG files or a video.

#include <demosystem/program/program.h>

#include "turntable.h"

using namespace demosystem;

int main(int argc, char** argv) { return runCapture(turntable, argc, argv); }
