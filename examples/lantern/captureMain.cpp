// The capture tool: LANTERN on the demo system's capture, written to PNG files or a video.

#include <demosystem/program/program.h>

#include "lantern.h"

using namespace demosystem;

int main(int argc, char** argv) { return runCapture(lantern, argc, argv); }
