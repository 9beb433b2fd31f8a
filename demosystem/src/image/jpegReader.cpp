// The JPEG format: files with "JFIF" at bytes 6 to 9, and in the wide recognition any file that
// begins with the start-of-image marker (Exif files from cameras and phones, Adobe's). Read
// through libjpeg's 6b interface with the standard error manager: a fatal decoding error writes
// the library's message and, in the strict recognition, ends the process with exit status 1; in
// the wide one the picture is not loaded and the program goes on. Greyscale files come out as
// RGB, and so do CMYK and YCCK files (Adobe's inverted inks included); other colour spaces are
// refused with a console line.
#include "image/imageFormat.h"

#include "image/fileReading.h"
#include "image/jpegErrors.h"
#include "image/pixelBuffer.h"
#include "demosystem/log/log.h"

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstring>
// jpeglib.h needs FILE and size_t declared before it.
#include <cstdio>
#include <jpeglib.h>
// After jpeglib.h, which it needs; for the warning that the file ended early.
#include <jerror.h>

namespace demosystem {

bool jpegFatalErrorsReturn = false;

using namespace fileReading;
using namespace pixelBuffer;

namespace {

// What libjpeg allocates besides the picture itself: its tables and the strips of a few rows
// that it decodes through, 1.6 MiB for the widest picture it takes (65500 pixels).
constexpr std::uint64_t decoderWorkingBytes = std::uint64_t(4) << 20;

// Each scan of a progressive file walks the whole picture again, so a small file of hundreds of
// scans would keep the processor busy out of all proportion to its size. Encoders write a dozen
// or so (libjpeg's own script has 10); a file with more is refused.
constexpr int maxScans = 100;

// One read's libjpeg state. Its destructor is the read's one cleanup, however the read ends:
// libjpeg releases everything it allocated (the ink row too) with the decompression object.
struct JpegRead {
    jpeg_decompress_struct info{};  // no memory manager until created, so destroying is safe
    jpeg_error_mgr errors{};
    jpeg_progress_mgr scanCount{};
    // Where a read that libjpeg cannot finish returns to: a refusal while the scans are read,
    // or a fatal error when the fuzzing seam asks for it.
    std::jmp_buf returnPoint;
    // The pixel buffer once rows are decoded into it, and why a return through returnPoint
    // stopped; set after setjmp, hence volatile.
    unsigned char* volatile rows = nullptr;
    volatile ReadStop jumpStop = ReadStop::Damaged;
    // Whether the data ran out: libjpeg then warns, ends the stream and decodes the rest as grey.
    bool endedEarly = false;
    void (*standardEmit)(j_common_ptr, int) = nullptr;

    JpegRead()
    {
        info.err = jpeg_std_error(&errors);
        info.client_data = this;
        standardEmit = errors.emit_message;
    }
    ~JpegRead() { jpeg_destroy_decompress(&info); }
    JpegRead(const JpegRead&) = delete;
    JpegRead& operator=(const JpegRead&) = delete;
};

// The standard error_exit without its exit(): message, then back into the reader.
[[noreturn]] void returnFromReader(j_common_ptr info)
{
    (*info->err->output_message)(info);
    auto* read = static_cast<JpegRead*>(info->client_data);
    read->jumpStop = read->rows ? ReadStop::CutShort : ReadStop::Damaged;
    std::longjmp(read->returnPoint, 1);
}

// The standard handling of warnings and traces, noting the end of the data on the way.
void noteEndOfData(j_common_ptr info, int level)
{
    auto* read = static_cast<JpegRead*>(info->client_data);
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) read->endedEarly = true;
    read->standardEmit(info, level);
}

// libjpeg's progress monitor, called again and again while it reads the scans.
void refuseEndlessScans(j_common_ptr common)
{
    const auto* info = reinterpret_cast<j_decompress_ptr>(common);
    if (info->input_scan_number <= maxScans) return;
    logLine("jpeg", "more than %d scans, not loaded", maxScans);
    auto* read = static_cast<JpegRead*>(info->client_data);
    read->jumpStop = ReadStop::Refused;
    std::longjmp(read->returnPoint, 1);
}

// Memory libjpeg keeps for the whole picture while it decodes a file of several scans
// (progressive files): one 16-bit coefficient per sample.
std::uint64_t coefficientBytes(jpeg_decompress_struct& info)
{
    if (!jpeg_has_multiple_scans(&info)) return 0;
    std::uint64_t blocks = 0;
    for (int c = 0; c < info.num_components; ++c)
        blocks += std::uint64_t(info.comp_info[c].width_in_blocks) * info.comp_info[c].height_in_blocks;
    return blocks * DCTSIZE2 * sizeof(JCOEF);
}

// A read that ends during the rows keeps them; the rows the decoder never reached are the first
// ones of the buffer, since the file's top row goes into the last.
void zeroRowsNotReached(const jpeg_decompress_struct& info, unsigned char* buffer)
{
    std::memset(buffer, 0, std::size_t(info.output_width) * 3 * (info.output_height - info.output_scanline));
}

bool isInks(J_COLOR_SPACE space) { return space == JCS_CMYK || space == JCS_YCCK; }

// Ink coverage to light: each channel keeps what its ink and the black leave of white. Adobe's
// writers store inks inverted (255 for no ink), which their APP14 marker tells.
void inksToRgb(const JSAMPLE* inks, unsigned char* rgb, JDIMENSION columns, bool inverted)
{
    const auto whiteLeft = [inverted](JSAMPLE ink) { return inverted ? unsigned(ink) : 255u - ink; };
    for (JDIMENSION x = 0; x < columns; ++x, inks += 4, rgb += 3) {
        const unsigned black = whiteLeft(inks[3]);
        for (int c = 0; c < 3; ++c)
            rgb[c] = static_cast<unsigned char>((whiteLeft(inks[c]) * black + 127) / 255);
    }
}

bool recognises(const FileHead& head, std::FILE*, PictureRecognition recognition)
{
    if (std::memcmp(head.bytes + 6, "JFIF", 4) == 0) return true;
    return recognition == PictureRecognition::Wide && head.bytes[0] == 0xff && head.bytes[1] == 0xd8 &&
           head.bytes[2] == 0xff;
}

ReadStop read(std::FILE* file, const ReadContext& context, DecodedImage& image)
{
    JpegRead read;
    jpeg_decompress_struct& info = read.info;
    if (jpegFatalErrorsReturn || context.wide()) read.errors.error_exit = returnFromReader;
    read.errors.emit_message = noteEndOfData;
    if (setjmp(read.returnPoint)) {
        if (read.rows) zeroRowsNotReached(info, read.rows);
        return read.jumpStop;
    }
    jpeg_create_decompress(&info);
    // libjpeg's own limit on the whole-picture memory of a multi-scan file, as a second guard
    // behind the check before decoding: it ends the read as a fatal error would.
    info.mem->max_memory_to_use = static_cast<long>(mostBytesFor(context.fileBytes) + decoderWorkingBytes);
    read.scanCount.progress_monitor = refuseEndlessScans;
    info.progress = &read.scanCount;
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    logLine("jpeg", "width: %d, height: %d", static_cast<int>(info.image_width), static_cast<int>(info.image_height));

    // libjpeg converts greyscale, YCbCr and RGB to RGB, and YCCK to CMYK; asking it for more
    // is fatal.
    const J_COLOR_SPACE space = info.jpeg_color_space;
    if (!isInks(space) && space != JCS_GRAYSCALE && space != JCS_YCbCr && space != JCS_RGB) {
        logLine("jpeg", "format not supported, colour space: %d, components: %d", static_cast<int>(space),
                info.num_components);
        return ReadStop::Refused;
    }
    const std::uint64_t columns = info.image_width;
    const std::uint64_t rows = info.image_height;
    if (!admit(columns, rows, imageBytes(columns * 3, rows) + coefficientBytes(info), context.fileBytes, "jpeg"))
        return ReadStop::Refused;
    info.out_color_space = isInks(space) ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&info);
    // Cannot happen without scaling; never trust it blindly.
    if (info.output_components != (isInks(space) ? 4 : 3) || info.output_width != columns || info.output_height != rows)
        return ReadStop::Refused;

    unsigned char* buffer = allocate(image, {info.output_width, info.output_height, 24}, columns * 3, "jpeg");
    if (!buffer) return ReadStop::Refused;
    read.rows = buffer;
    JSAMPARRAY inkRow = isInks(space) ? (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                                  info.output_width * 4, 1)
                                      : nullptr;
    // Rows go into the buffer, the file's top row into the buffer's last row: RGB rows straight
    // from libjpeg, ink rows through the conversion.
    const std::size_t rowBytes = std::size_t(info.output_width) * 3;
    while (info.output_scanline < info.output_height) {
        const JDIMENSION first = info.output_scanline;
        JSAMPROW targets[4];
        const JDIMENSION wanted = inkRow ? 1 : std::min<JDIMENSION>(4, info.output_height - first);
        for (JDIMENSION i = 0; i < wanted; ++i)
            targets[i] = buffer + rowBytes * (info.output_height - 1 - (first + i));
        const JDIMENSION got = jpeg_read_scanlines(&info, inkRow ? inkRow : targets, wanted);
        if (inkRow && got == 1) inksToRgb(inkRow[0], targets[0], info.output_width, info.saw_Adobe_marker);
        for (JDIMENSION i = 1; i <= got; ++i)
            context.reportProgress(first + i, info.output_height);
        if (got == 0) break;  // only a suspending data source delivers nothing, and ours never does
    }
    if (info.output_scanline < info.output_height) {
        zeroRowsNotReached(info, buffer);
        return ReadStop::CutShort;
    }
    jpeg_finish_decompress(&info);
    return read.endedEarly ? ReadStop::CutShort : ReadStop::Whole;
}

}  // namespace

const ImageFormat jpegFormat{"JPEG", "jpeg", "JPEG without the JFIF marker", recognises, read};

}  // namespace demosystem
