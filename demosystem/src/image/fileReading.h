// How the readers take bytes from a picture file: opening only regular files, reads that leave
// zeros where a file ends early, moves that stop at its end, and headers decoded field by field
// from their little-endian bytes. Internal to the image module.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace demosystem::fileReading {

// Opens the path for reading when it names a regular file; null for anything else. A FIFO or a
// terminal would wait for a writer, a device could stream without end, and a directory opens
// with fopen on Linux but holds no picture.
std::FILE* openRegularFile(const char* path);

// Reads up to count bytes and zeroes what the file did not deliver; returns the bytes read.
std::size_t readOrZero(std::FILE* file, void* buffer, std::size_t count);

// Bytes from the current position to the end of the file, 0 when that cannot be told.
std::uint64_t bytesLeft(std::FILE* file);

// Moves to offset from the start; false (and the position at the end of the file) when the
// offset lies past the end, so the reads that follow deliver nothing.
bool seekFromStart(std::FILE* file, std::uint64_t offset);

// Moves forward by count bytes, stopping at the end of the file.
void skipForward(std::FILE* file, std::uint64_t count);

// Little-endian fields taken one after another from a header's bytes, in the order in which the
// format lists them.
class FieldReader {
public:
    constexpr explicit FieldReader(const unsigned char* bytes) : bytes(bytes) {}

    constexpr std::uint8_t u8() { return bytes[used++]; }
    constexpr std::uint16_t u16()
    {
        const unsigned low = u8();
        return static_cast<std::uint16_t>(low | unsigned(u8()) << 8);
    }
    constexpr std::uint32_t u32()
    {
        const std::uint32_t low = u16();
        return low | static_cast<std::uint32_t>(u16()) << 16;
    }
    constexpr std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    constexpr std::size_t bytesRead() const { return used; }

private:
    const unsigned char* bytes;
    std::size_t used = 0;
};

// The bytes that Header::decode takes. A header states its size as Header::size and checks it
// against this at compile time, so a field left out or read twice stops the build (and a read
// past the header's bytes is no constant expression).
template <typename Header>
constexpr std::size_t bytesDecoded()
{
    unsigned char zeros[Header::size] = {};
    FieldReader fields(zeros);
    Header::decode(fields);
    return fields.bytesRead();
}

// Reads and decodes a header at the current position; what the file lacks reads as zeros.
template <typename Header>
Header readHeader(std::FILE* file)
{
    unsigned char bytes[Header::size];
    readOrZero(file, bytes, sizeof bytes);
    FieldReader fields(bytes);
    return Header::decode(fields);
}

}  // namespace demosystem::fileReading
