// Fuzzes the PNG reader: every input starts with the PNG signature.
#include "tests/fuzz/fuzzImage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return readThroughLoader(withSignature(data, size, 0, "\x89PNG\r\n\x1a\n", 8));
}
