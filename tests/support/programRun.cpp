#include "tests/support/programRun.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "tests/support/tempFolder.h"

namespace {

std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

ProgramRun runProgram(const std::string& commandLine)
{
    const TempFolder folder;
    const std::string out = folder.path() + "/stdout", err = folder.path() + "/stderr";
    const int status = std::system(("{ " + commandLine + "; } >'" + out + "' 2>'" + err + "'").c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, fileText(out), fileText(err)};
}
