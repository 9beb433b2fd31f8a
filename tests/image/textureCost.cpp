// texture_cost FILE: loads the file into a texture with loadTexture on a real OpenGL context and
// writes what that one call cost and left behind, as one line on standard error:
//   cost <peak memory growth in KiB> <processor time in microseconds> <level 0 width> <height>
// The line is written at exit, so a load that ends the process (a fatal JPEG error) still
// reports its cost; the texture's size is then -1 -1. The loader's own console lines go to
// standard output as usual. Exit status: the process's, 2 without an OpenGL context.
#include "demosystem/image/imageLoader.h"
#include "tests/support/glTestContext.h"

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

using namespace demosystem;

namespace {

long statusKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t length = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, length, field) == 0 && line[length] == ':') return std::atol(line.c_str() + length + 1);
    return -1;
}

long processorMicroseconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000L + usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
}

long residentBefore = 0;
long processorBefore = 0;
GLint levelWidth = -1;
GLint levelHeight = -1;

bool reported = false;

void report()
{
    if (reported) return;
    reported = true;
    std::fprintf(stderr, "cost %ld %ld %d %d\n", statusKiB("VmHWM") - residentBefore,
                 processorMicroseconds() - processorBefore, levelWidth, levelHeight);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: texture_cost FILE\n");
        return 2;
    }
    GLTestContext context;
    if (!context.ready()) return 2;
    ImageLoader loader;
    GLuint texture = 0;
    glGenTextures(1, &texture);

    // Resets the peak resident size to the present one, so the peak read at exit is the load's.
    std::ofstream("/proc/self/clear_refs") << "5";
    residentBefore = statusKiB("VmRSS");
    processorBefore = processorMicroseconds();
    std::atexit(report);
    loader.loadTexture(texture, argv[1], 0);
    glFinish();

    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &levelWidth);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &levelHeight);
    report();  // before the context's teardown, which is no part of the load
    return 0;
}
