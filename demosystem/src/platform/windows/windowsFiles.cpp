// Opening files on Windows (files.h): in binary, since the runtime reads text mode otherwise.
// Windows has no FIFOs, and opening never waits.

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <string>

#include "demosystem/platform/files.h"

namespace demosystem::platform {

std::FILE* openRegularFile(const char* path, std::uint64_t* size)
{
    const int descriptor = _open(path, _O_RDONLY | _O_BINARY);
    if (descriptor < 0) return nullptr;
    struct _stat64 status;
    std::FILE* file = nullptr;
    if (_fstat64(descriptor, &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFREG) file = _fdopen(descriptor, "rb");
    if (!file) {
        _close(descriptor);
        return nullptr;
    }
    if (size) *size = static_cast<std::uint64_t>(status.st_size);
    return file;
}

bool canRead(const char* path) { return _access(path, 4) == 0; }

bool folderWritable(const char* folder)
{
    std::string probe = (*folder ? std::string(folder) : std::string(".")) + "/.demo-capture-XXXXXX";
    if (_mktemp_s(probe.data(), probe.size() + 1) != 0) return false;
    const int descriptor = _open(probe.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY, _S_IREAD | _S_IWRITE);
    if (descriptor < 0) return false;
    _close(descriptor);
    _unlink(probe.c_str());
    return true;
}

}  // namespace demosystem::platform
