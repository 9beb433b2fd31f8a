// PNG writing through libpng's write interface, at a fast compression level: captures write
// thousands of frames, and the files only need to be exact, not small.

#include "tools/capture/pngFile.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace {

// Streams packed RGB rows through libpng into a temporary file, which takes the final name only
// after both the encoding and the close have succeeded. writePng owns the file and its name, while
// writeRows owns the libpng structures and reports failure as false.
bool writeRows(std::FILE* file, const std::uint8_t* rgb, unsigned width, unsigned height)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // A libpng error in any later call jumps back here and makes setjmp return nonzero, so this
    // one branch frees both structures for all of them.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (unsigned row = 0; row < height; ++row)
        png_write_row(png, rgb + std::size_t(row) * width * 3);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool writePng(const std::string& path, const std::uint8_t* rgb, unsigned width, unsigned height, std::string& error)
{
    const std::string partial = path + ".part";
    std::FILE* file = std::fopen(partial.c_str(), "wb");
    if (!file) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    const bool written = writeRows(file, rgb, width, height);
    // Closing flushes the last buffered bytes, so a full disk may show only here; the rename has
    // to wait for it.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed || std::rename(partial.c_str(), path.c_str()) != 0) {
        error = "cannot write " + path + (errno ? std::string(": ") + std::strerror(errno) : std::string());
        std::remove(partial.c_str());
        return false;
    }
    return true;
}
