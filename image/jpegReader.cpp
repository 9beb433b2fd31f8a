// The JPEG reader, through libjpeg's 6b interface with the standard error manager: a fatal
// decoding error writes the library's message and ends the process with exit status 1.
// Greyscale files come out as RGB; CMYK and other colour spaces are refused with a console line.
#include "image/imageLoader.h"

#include "image/imageBuffer.h"
#include "image/jpegErrors.h"

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstring>
// jpeglib.h needs FILE and size_t declared before it.
#include <cstdio>
#include <jpeglib.h>

using namespace imageBuffer;

bool jpegFatalErrorsReturn = false;

namespace {

struct ReturningErrorManager {
    jpeg_error_mgr standard;  // first, so the library's pointer to it is a pointer to this
    std::jmp_buf returnPoint;
    // The pixel buffer once the rows are being decoded; set after setjmp, hence volatile.
    unsigned char* volatile rows = nullptr;
};

// The standard error_exit without its exit(): message, then back into readJpeg.
[[noreturn]] void returnFromReader(j_common_ptr info)
{
    (*info->err->output_message)(info);
    std::longjmp(reinterpret_cast<ReturningErrorManager*>(info->err)->returnPoint, 1);
}

// Memory libjpeg keeps for the whole image while it decodes a file of several scans
// (progressive files): one 16-bit coefficient per sample.
std::uint64_t coefficientBytes(const jpeg_decompress_struct& info)
{
    if (!jpeg_has_multiple_scans(const_cast<j_decompress_ptr>(&info))) return 0;
    std::uint64_t blocks = 0;
    for (int c = 0; c < info.num_components; ++c)
        blocks += std::uint64_t(info.comp_info[c].width_in_blocks) * info.comp_info[c].height_in_blocks;
    return blocks * DCTSIZE2 * sizeof(JCOEF);
}

}  // namespace

void ImageLoader::readJpeg(std::FILE* file, int slot)
{
    jpeg_decompress_struct info;
    ReturningErrorManager errors;
    info.err = jpeg_std_error(&errors.standard);
    if (jpegFatalErrorsReturn) {
        errors.standard.error_exit = returnFromReader;
        if (setjmp(errors.returnPoint)) {
            // Rows the decoder never reached are the first ones of the buffer.
            if (errors.rows)
                std::memset(errors.rows, 0,
                            std::size_t(info.output_width) * 3 * (info.output_height - info.output_scanline));
            jpeg_destroy_decompress(&info);
            return;
        }
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);

    width = info.image_width;
    height = info.image_height;
    bitsPerPixel = 24;
    std::printf("(jpeg) width: %d, height: %d\n", static_cast<int>(width), static_cast<int>(height));

    // libjpeg converts only greyscale and YCbCr (and RGB) to RGB; asking it for more is fatal.
    const J_COLOR_SPACE space = info.jpeg_color_space;
    if (space != JCS_GRAYSCALE && space != JCS_YCbCr && space != JCS_RGB) {
        std::printf("(jpeg) format not supported, colour space: %d, components: %d\n", static_cast<int>(space),
                    info.num_components);
        jpeg_destroy_decompress(&info);
        return;
    }
    std::size_t bytes = 0;
    if (!imageBytes(width, height, 3, bytes) || bytes + coefficientBytes(info) > maxImageBytes) {
        refuseTooLarge(*this, width, height, "jpeg");
        jpeg_destroy_decompress(&info);
        return;
    }
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);

    unsigned char* buffer = allocatePixels(*this, width, height, width * 3ull, "jpeg");
    if (!buffer || info.output_components != 3 || info.output_width != width ||
        info.output_height != height) {  // cannot happen without scaling; never trust it blindly
        releasePixels(*this);
        jpeg_destroy_decompress(&info);
        return;
    }
    errors.rows = buffer;
    // Rows go straight into the buffer, the file's top row into the buffer's last row.
    const std::size_t rowBytes = std::size_t(width) * 3;
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[4];
        const JDIMENSION first = info.output_scanline;
        const JDIMENSION wanted = std::min<JDIMENSION>(4, info.output_height - first);
        for (JDIMENSION i = 0; i < wanted; ++i)
            rows[i] = buffer + rowBytes * (info.output_height - 1 - (first + i));
        const JDIMENSION got = jpeg_read_scanlines(&info, rows, wanted);
        for (JDIMENSION i = 1; i <= got; ++i)
            reportProgress(*this, first + i, info.output_height, slot);
        if (got == 0) {  // only a suspending data source delivers nothing, and ours never does
            releasePixels(*this);
            jpeg_destroy_decompress(&info);
            return;
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
}
