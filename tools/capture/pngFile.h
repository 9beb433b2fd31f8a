#pragma once
// Writes RGB pictures as PNG files with libpng, so that nothing half-written ever stands under
// the final name.

#include <cstdint>
#include <string>

// `rgb` holds height rows of width × 3 bytes, top row first. Writes to a temporary name beside
// `path` and renames it; on failure returns false with the reason in `error` and leaves nothing.
bool writePng(const std::string& path, const std::uint8_t* rgb, unsigned width, unsigned height, std::string& error);
