// What the four image fuzz targets share: each makes the input reach its reader, then feeds it
// through the loader's own path (a file on disk, recognition, the reader), in the strict
// recognition and in the wide one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Writes the bytes to this process's scratch file and decodes it through the formats' table,
// once in each recognition, a progress callback set. Returns 0, as libFuzzer expects.
int readThroughLoader(const std::vector<unsigned char>& bytes);

// The input with its first bytes replaced by the signature (grown when shorter).
std::vector<unsigned char> withSignature(const std::uint8_t* data, std::size_t size, std::size_t offset,
                                         const char* signature, std::size_t signatureBytes);
