#pragma once
// Which picture files the image loader recognises, and which of their variants it reads. A
// production chooses in its record (Production::pictureRecognition); the loader's default, and
// KELVADOR's, is the strict one.

namespace demosystem {

enum class PictureRecognition {
    // Files by the marks the loader has always looked for ("BM" at byte 0, "JFIF" at bytes 6 to
    // 9, the PNG signature, the version 2 TGA footer), each read as it always was, with the
    // console lines that KELVADOR's output is made of. What they leave out is still said, on
    // standard error: standard output stays as it always was.
    Strict,
    // Also JPEG files by their start-of-image marker alone (Exif and Adobe files), and TGA files
    // without the footer whose header makes sense; grey, grey-with-alpha and palette PNG come out
    // as RGB or RGBA, a PNG's transparency chunk as alpha, grey and colour-mapped TGA as RGB (A);
    // a JPEG the library rejects is a picture not loaded rather than the end of the program.
    // Every line on standard output, the bits per pixel as the texture gets them.
    Wide,
};

}  // namespace demosystem
