// The readers' file access; see fileReading.h.
#include "image/fileReading.h"

#include <algorithm>

namespace demosystem {

namespace fileReading {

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
