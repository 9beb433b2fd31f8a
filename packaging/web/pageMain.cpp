// A web page's program: the production's demo, or, given --at (the page's ?at=), its capture of
// that one moment, exactly as the desktop's demo and demo-capture run it. One module serves both,
// so that a page carries its program and its data once. The build names the production:
// PAGE_PRODUCTION (its Production record) from PAGE_PRODUCTION_HEADER.

#include <cstring>

#include "demosystem/program/program.h"
#include PAGE_PRODUCTION_HEADER

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--at") == 0) return demosystem::runCapture(PAGE_PRODUCTION, argc, argv);
    return demosystem::runDemo(PAGE_PRODUCTION, argc, argv);
}
