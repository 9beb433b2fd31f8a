// Opening files on Linux (files.h): non-blocking, so that opening a FIFO returns at once instead
// of waiting for a writer, and closed on exec, so that no child process inherits a picture.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "demosystem/platform/files.h"

namespace demosystem::platform {

std::FILE* openRegularFile(const char* path, std::uint64_t* size)
{
    const int descriptor = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return nullptr;
    struct stat status;
    std::FILE* file = nullptr;
    if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) file = fdopen(descriptor, "rb");
    if (!file) {
        close(descriptor);
        return nullptr;
    }
    if (size) *size = static_cast<std::uint64_t>(status.st_size);
    return file;
}

bool canRead(const char* path) { return access(path, R_OK) == 0; }

bool folderWritable(const char* folder)
{
    std::string probe = (*folder ? std::string(folder) : std::string(".")) + "/.demo-capture-XXXXXX";
    const int descriptor = mkstemp(probe.data());
    if (descriptor < 0) return false;
    close(descriptor);
    unlink(probe.c_str());
    return true;
}

}  // namespace demosystem::platform
