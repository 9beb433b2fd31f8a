#pragma once
// What one picture format is to the loader: a name, a console tag, a recognition and a reader.
// Each format is one file (bmpReader.cpp, tgaReader.cpp, jpegReader.cpp, pngReader.cpp) that
// defines its ImageFormat; imageFormats.cpp lists them in the order of recognition and runs them.
// A new format is a new file and a line in that list: nothing a production includes changes.
// Internal to the image module.

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "demosystem/image/imageDecoding.h"

namespace demosystem {

// The first bytes of a file, zero past its end (so a short file matches no signature), and its
// size.
struct FileHead {
    unsigned char bytes[18];
    std::uint64_t fileBytes;
};

// What a reader gets besides its file.
struct ReadContext {
    PictureRecognition recognition;
    ProgressCallback progress;
    int slot;
    std::uint64_t fileBytes;

    bool wide() const { return recognition == PictureRecognition::Wide; }
    // Calls the progress callback, when set, with floor(done × 100 / total).
    void reportProgress(double done, double total) const;
};

struct ImageFormat {
    const char* name;  // in the loader's lines: "BMP"
    const char* tag;   // of the reader's lines: "bmp"
    // What only the wide recognition takes of this format, for the strict one to name; null when
    // both take the same files.
    const char* wideOnly;
    // True when the file is of this format. The file may be left anywhere; the reader gets it
    // at byte 0.
    bool (*recognises)(const FileHead& head, std::FILE* file, PictureRecognition recognition);
    // Decodes the file, at byte 0, into the image (empty on entry) and says why it stopped.
    ReadStop (*read)(std::FILE* file, const ReadContext& context, DecodedImage& image);
};

extern const ImageFormat bmpFormat;
extern const ImageFormat tgaFormat;
extern const ImageFormat jpegFormat;
extern const ImageFormat pngFormat;

// A line that says why a picture gets no image, or not all of it, where the readers have always
// been silent on standard output: there in the wide recognition, with the loader's other lines;
// on standard error in the strict one, whose standard output stays as it always was.
void logWhy(PictureRecognition recognition, const char* tag, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

}  // namespace demosystem
