// Fuzzes the BMP reader: every input starts with "BM".
#include "tests/fuzz/fuzzImage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return readThroughLoader(withSignature(data, size, 0, "BM", 2));
}
