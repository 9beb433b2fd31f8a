// imgcheck: runs one picture file through the demo's image loader, recognition and reader
// exactly as the demo does, with the same console lines, and optionally writes the decoded
// image as a PAM file (top row first). -w reads it with the wide recognition that productions
// may opt into, instead of the strict one. Exit status 0 when the demo would upload an image,
// 1 when it would not, 2 for wrong usage.
#include "demosystem/image/imageLoader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

using demosystem::ImageLoader;

namespace {

constexpr int uploadable = 0;
constexpr int notUploadable = 1;
constexpr int wrongUsage = 2;

// Writes beside the target and renames, so that no half-written file ever has its name.
bool writePam(const std::string& path, const ImageLoader& image)
{
    std::string temporary = path + ".XXXXXX";
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) return false;
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(descriptor, 0666 & ~mask);
    std::FILE* file = fdopen(descriptor, "wb");
    if (!file) {
        close(descriptor);
        unlink(temporary.c_str());
        return false;
    }
    const unsigned depth = image.bitsPerPixel / 8;
    std::fprintf(file, "P7\nWIDTH %u\nHEIGHT %u\nDEPTH %u\nMAXVAL 255\nTUPLTYPE %s\nENDHDR\n", image.width,
                 image.height, depth, depth == 4 ? "RGB_ALPHA" : "RGB");
    // The loader's buffer holds the bottom row first.
    const std::size_t rowBytes = std::size_t(image.width) * depth;
    for (std::uint32_t row = image.height; row-- > 0;)
        std::fwrite(image.pixels + row * rowBytes, 1, rowBytes, file);
    const bool written = std::fflush(file) == 0 && !std::ferror(file) && fsync(descriptor) == 0;
    if (std::fclose(file) != 0 || !written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

int usage()
{
    std::fprintf(stderr, "usage: imgcheck [-w] [-o OUT.pam] FILE\n");
    return wrongUsage;
}

}  // namespace

int main(int argc, char** argv)
{
    const char* outPath = nullptr;
    const char* path = nullptr;
    ImageLoader loader;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-o") == 0 && i + 1 < argc && !outPath)
            outPath = argv[++i];
        else if (std::strcmp(argv[i], "-w") == 0)
            loader.recognition = demosystem::PictureRecognition::Wide;
        else if (argv[i][0] != '-' && !path)
            path = argv[i];
        else
            return usage();
    }
    if (!path) return usage();

    // The demo's own loading and reading; imgcheck uploads into no texture, so it names texture 0.
    if (!loader.readForTexture(0, path, 0) || !loader.pixels ||
        (loader.bitsPerPixel != 24 && loader.bitsPerPixel != 32))
        return notUploadable;
    std::fflush(stdout);
    if (outPath && !writePam(outPath, loader)) {
        std::fprintf(stderr, "imgcheck: cannot write %s: %s\n", outPath, std::strerror(errno));
        return notUploadable;
    }
    return uploadable;
}
