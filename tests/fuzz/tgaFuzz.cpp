// Fuzzes the TGA reader: every input gets the version 2 footer appended, so that recognition
// picks the TGA reader (unless the input itself looks like a BMP, JPEG or PNG).
#include "tests/fuzz/fuzzImage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const char footer[26] = "\0\0\0\0\0\0\0\0TRUEVISION-XFILE.";
    std::vector<unsigned char> bytes(data, data + size);
    bytes.insert(bytes.end(), footer, footer + sizeof footer);
    return readThroughLoader(bytes);
}
