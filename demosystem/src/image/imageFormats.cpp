// The table of formats in the order of recognition, and the decoding of a file through it: open,
// recognise, read, close. See imageFormat.h and imageDecoding.h.
#include "image/imageFormat.h"

#include "image/fileReading.h"
#include "demosystem/log/log.h"

#include <cstdarg>
#include <iterator>
#include <string>

namespace demosystem {

namespace {

// The first that recognises a file reads it: "BM" wins over everything else, and the TGA
// footer, which only the last bytes hold, is looked for last.
const ImageFormat* const imageFormats[] = {&bmpFormat, &jpegFormat, &pngFormat, &tgaFormat};

const ImageFormat* recognise(const FileHead& head, std::FILE* file, PictureRecognition recognition)
{
    for (const ImageFormat* format : imageFormats)
        if (format->recognises(head, file, recognition)) return format;
    return nullptr;
}

void sayNotRecognised(const char* path, const FileHead& head, std::FILE* file, PictureRecognition recognition)
{
    if (head.fileBytes == 0) return logWhy(recognition, "imlo", "not recognised: %s is empty", path);
    if (recognition == PictureRecognition::Strict)
        if (const ImageFormat* format = recognise(head, file, PictureRecognition::Wide); format && format->wideOnly)
            return logWhy(recognition, "imlo", "not recognised: %s is a %s, which only the wide recognition reads",
                          path, format->wideOnly);
    std::string names;
    const std::size_t count = std::size(imageFormats);
    for (std::size_t i = 0; i < count; ++i)
        names += (i == 0 ? "" : i + 1 == count ? " or " : ", ") + std::string(imageFormats[i]->name);
    logWhy(recognition, "imlo", "not recognised: %s is no %s file", path, names.c_str());
}

}  // namespace

void logWhy(PictureRecognition recognition, const char* tag, const char* format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    std::va_list again;
    va_copy(again, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    std::string text(length > 0 ? std::size_t(length) : 0, '\0');
    if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    if (recognition == PictureRecognition::Wide)
        logLine(tag, "%s", text.c_str());
    else
        logError(tag, "%s", text.c_str());
}

ReadStop decodeImageFile(const char* path, const DecodeOptions& options, DecodedImage& image)
{
    std::FILE* file = fileReading::openRegularFile(path);
    if (!file) {
        logLine("imlo", "sorry, couldnt open %s!", path);
        return ReadStop::NotOpened;
    }
    image = {};
    FileHead head;
    fileReading::readOrZero(file, head.bytes, sizeof head.bytes);
    std::rewind(file);
    head.fileBytes = fileReading::bytesLeft(file);

    ReadStop stop = ReadStop::NotRecognised;
    if (const ImageFormat* format = recognise(head, file, options.recognition)) {
        std::rewind(file);
        stop = format->read(file, {options.recognition, options.progress, options.slot, head.fileBytes}, image);
    } else {
        sayNotRecognised(path, head, file, options.recognition);
    }
    std::fclose(file);
    return stop;
}

ReadStop decodeForTexture(GLuint texture, const char* path, const DecodeOptions& options, DecodedImage& image)
{
    logLine("imlo", "loading file: %s into texture %d", path, static_cast<int>(texture));
    return decodeImageFile(path, options, image);
}

}  // namespace demosystem
