// Child processes in the browser (childProcess.h): a page starts no other program, so there is
// none to find and none that starts; demo-capture writes pictures there, and says a video needs
// the ffmpeg program.

#include "demosystem/platform/childProcess.h"

namespace demosystem::platform {

struct ChildProcess::System {};

bool ChildProcess::onPath(const char*) { return false; }

ChildProcess::ChildProcess() : system(std::make_unique<System>()) {}

ChildProcess::~ChildProcess() = default;

bool ChildProcess::start(const std::vector<std::string>&, bool, std::string& why)
{
    why = "a web page starts no programs";
    return false;
}

bool ChildProcess::write(const void*, std::size_t) { return false; }

bool ChildProcess::finish() { return false; }

void ChildProcess::stop() {}

bool ChildProcess::running() const { return false; }

}  // namespace demosystem::platform
