// Fuzzes the JPEG reader: every input carries "JFIF" at bytes 6 to 9.
#include "tests/fuzz/fuzzImage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return readThroughLoader(withSignature(data, size, 6, "JFIF", 4));
}
