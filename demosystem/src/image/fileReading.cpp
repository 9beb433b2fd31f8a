// The readers' file access; see fileReading.h.
#include "image/fileReading.h"

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace demosystem {

#ifdef _WIN32
constexpr int readOnlyFlags = O_RDONLY | O_BINARY;  // Windows has no FIFOs, and reads text mode otherwise
#else
constexpr int readOnlyFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
#endif

namespace fileReading {

std::FILE* openRegularFile(const char* path)
{
    // Non-blocking, so that opening a FIFO returns at once instead of waiting for a writer.
    const int descriptor = open(path, readOnlyFlags);
    if (descriptor < 0) return nullptr;
    struct stat status;
    std::FILE* file = nullptr;
    if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) file = fdopen(descriptor, "rb");
    if (!file) close(descriptor);
    return file;
}

std::size_t readOrZero(std::FILE* file, void* buffer, std::size_t count)
{
    const std::size_t got = std::fread(buffer, 1, count, file);
    if (got < count)
        std::fill(static_cast<unsigned char*>(buffer) + got, static_cast<unsigned char*>(buffer) + count, 0);
    return got;
}

std::uint64_t bytesLeft(std::FILE* file)
{
    const long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return 0;
    const long end = std::ftell(file);
    std::fseek(file, here, SEEK_SET);
    return end > here ? static_cast<std::uint64_t>(end - here) : 0;
}

bool seekFromStart(std::FILE* file, std::uint64_t offset)
{
    std::fseek(file, 0, SEEK_SET);
    if (offset <= bytesLeft(file) && std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0) return true;
    std::fseek(file, 0, SEEK_END);
    return false;
}

void skipForward(std::FILE* file, std::uint64_t count)
{
    if (count <= bytesLeft(file))
        std::fseek(file, static_cast<long>(count), SEEK_CUR);
    else
        std::fseek(file, 0, SEEK_END);
}

}  // namespace fileReading

}  // namespace demosystem
