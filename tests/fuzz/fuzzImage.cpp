// The shared half of the image fuzz targets; see fuzzImage.h.
#include "tests/fuzz/fuzzImage.h"

#include "demosystem/image/imageDecoding.h"
#include "demosystem/log/log.h"
#include "image/jpegErrors.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

using namespace demosystem;

namespace {

std::string scratchPath;
int scratchFile = -1;

void removeScratchFile() { unlink(scratchPath.c_str()); }

void ignoreProgress(float, int) {}

}  // namespace

// The readers' console lines would drown libFuzzer's own output.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setLogSink([](const LogLine&) {});
    const char* folder = std::getenv("TMPDIR");
    scratchPath = std::string(folder ? folder : "/tmp") + "/imagefuzzXXXXXX";
    scratchFile = mkstemp(scratchPath.data());
    if (scratchFile < 0) std::abort();
    std::atexit(removeScratchFile);
    // Any target's input may turn out to be a JPEG, whose fatal errors would end the process.
    jpegFatalErrorsReturn = true;
    return 0;
}

int readThroughLoader(const std::vector<unsigned char>& bytes)
{
    if (ftruncate(scratchFile, 0) != 0 ||
        pwrite(scratchFile, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()))
        std::abort();
    for (const auto recognition : {PictureRecognition::Strict, PictureRecognition::Wide}) {
        DecodedImage image;
        decodeImageFile(scratchPath.c_str(), {recognition, ignoreProgress, 0}, image);
    }
    return 0;
}

std::vector<unsigned char> withSignature(const std::uint8_t* data, std::size_t size, std::size_t offset,
                                         const char* signature, std::size_t signatureBytes)
{
    std::vector<unsigned char> bytes(data, data + size);
    bytes.resize(std::max(bytes.size(), offset + signatureBytes));
    std::memcpy(bytes.data() + offset, signature, signatureBytes);
    return bytes;
}
