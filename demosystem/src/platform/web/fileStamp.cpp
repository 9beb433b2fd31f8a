// A file's stamp in the browser (fileStamp.h), as the standard library reads it from
// emscripten's file system, which tells of no change by itself.

#include <filesystem>
#include <system_error>

#include "platform/fileStamp.h"

namespace demosystem::platform {

FileStamp fileStamp(const std::string& file)
{
    std::error_code timeError, sizeError;
    const auto time = std::filesystem::last_write_time(file, timeError);
    if (timeError) return {};
    const auto size = std::filesystem::file_size(file, sizeError);
    return {static_cast<std::int64_t>(time.time_since_epoch().count()), sizeError ? 0 : size, true};
}

}  // namespace demosystem::platform
