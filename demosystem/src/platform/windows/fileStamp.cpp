// A file's stamp on Windows (fileStamp.h). The time is the system's own, to a tenth of a
// microsecond: the C runtime's stat (and mingw's std::filesystem) counts whole seconds, and a
// watch by it would miss a second save within the second of the first.

#include <windows.h>

#include "platform/fileStamp.h"

namespace demosystem::platform {

FileStamp fileStamp(const std::string& file)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(file.c_str(), GetFileExInfoStandard, &data)) return {};
    const auto join = [](DWORD high, DWORD low) { return (std::uint64_t(high) << 32) | low; };
    return {static_cast<std::int64_t>(join(data.ftLastWriteTime.dwHighDateTime, data.ftLastWriteTime.dwLowDateTime)),
            join(data.nFileSizeHigh, data.nFileSizeLow), true};
}

}  // namespace demosystem::platform
