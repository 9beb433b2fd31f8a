// Track files; see trackFile.h. Every number is little-endian in the file whatever the machine,
// so the bytes are put together one by one.

#include "demosystem/sync/trackFile.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

namespace demosystem::sync {

namespace {

// Turns track names into file names and keys into bytes, and back from bytes to keys.
// saveTrackFile writes what trackBytes lays out: the key count, then for each key its row, the
// bits of its value and its interpolation. loadTrackFile reads the file whole and leaves the
// checking of its contents to readTrackBytes, which returns either every key or none, with the
// reason in problem. The two layouts must change together, or saved files no longer load.
bool keptInName(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '/';
}

std::uint32_t readLittle32(const std::uint8_t* bytes)
{
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
           std::uint32_t(bytes[3]) << 24;
}

void writeLittle32(std::uint8_t* bytes, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = std::uint8_t(value >> (8 * i));
}

// The largest file a track may have, and one byte more to tell a longer one.
constexpr std::size_t largestFile = trackFileHeaderBytes + maxKeys * trackFileKeyBytes;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

// Escaping '-' itself as -2D keeps two different names from getting the same file name. A name
// cam:x with the base demo gives demo_cam-3Ax.track.
std::optional<std::string> trackFileName(std::string_view name, std::string_view base)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string escaped;
    for (char c : name) {
        if (keptInName(c)) {
            escaped += c;
            continue;
        }
        // As a signed char, a byte from 0x80 up would make the shift negative and index outside
        // hex.
        const auto byte = static_cast<unsigned char>(c);
        escaped += '-';
        escaped += hex[byte >> 4];
        escaped += hex[byte & 15];
    }
    // The part before the first '/' starts with the base, so only the later ones can be "." or "..".
    for (std::size_t start = escaped.find('/'); start != std::string::npos;) {
        // For a/b/c the parts are b, then c. At the last one end is npos, and substr cuts the
        // oversized length to what is left.
        const std::size_t end = escaped.find('/', start + 1);
        const std::string_view part = std::string_view(escaped).substr(start + 1, end - start - 1);
        if (part.empty() || part == "." || part == "..") return std::nullopt;
        start = end;
    }
    return std::string(base) + "_" + escaped + ".track";
}

std::optional<std::vector<Key>> readTrackBytes(const std::uint8_t* bytes, std::size_t size, std::string& problem)
{
    if (size < trackFileHeaderBytes) {
        problem = "is too short for its key count";
        return std::nullopt;
    }
    const std::uint32_t count = readLittle32(bytes);
    if (count > maxKeys) {
        problem = "says " + std::to_string(count) + " keys, more than the 65536 a track may have";
        return std::nullopt;
    }
    // count is bounded by now, so a damaged file cannot make this product or the vector below
    // huge.
    const std::size_t expected = trackFileHeaderBytes + std::size_t(count) * trackFileKeyBytes;
    if (size != expected) {
        problem = "holds " + std::to_string(size) + " bytes where its " + std::to_string(count) + " keys take " +
                  std::to_string(expected);
        return std::nullopt;
    }
    std::vector<Key> keys(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* at = bytes + trackFileHeaderBytes + std::size_t(i) * trackFileKeyBytes;
        Key& key = keys[i];
        key.row = readLittle32(at);
        const std::uint32_t bits = readLittle32(at + 4);
        std::memcpy(&key.value, &bits, sizeof bits);
        const std::uint8_t interpolation = at[8];
        // Rows must rise strictly, since Track finds keys by binary search and divides by the
        // distance between neighbours.
        if (key.row > maxRow || (i > 0 && key.row <= keys[i - 1].row) || interpolation >= interpolationCount) {
            problem = "has a key " + std::to_string(i) + " out of row order, past row 16777215 or of no interpolation";
            return std::nullopt;
        }
        key.interpolation = Interpolation(interpolation);
    }
    return keys;
}

std::vector<std::uint8_t> trackBytes(const std::vector<Key>& keys)
{
    std::vector<std::uint8_t> bytes(trackFileHeaderBytes + keys.size() * trackFileKeyBytes);
    writeLittle32(bytes.data(), std::uint32_t(keys.size()));
    std::uint8_t* at = bytes.data() + trackFileHeaderBytes;
    for (const Key& key : keys) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &key.value, sizeof bits);
        writeLittle32(at, key.row);
        writeLittle32(at + 4, bits);
        at[8] = std::uint8_t(key.interpolation);
        at += trackFileKeyBytes;
    }
    return bytes;
}

std::optional<std::vector<Key>> loadTrackFile(const std::string& path, std::string& problem)
{
    const File file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        problem = "is missing";
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(largestFile + 1);
    // A read that stops early only gives a smaller size, which readTrackBytes holds against the
    // key count.
    const std::size_t size = std::fread(bytes.data(), 1, bytes.size(), file.get());
    if (size > largestFile) {
        problem = "is longer than any track file";
        return std::nullopt;
    }
    return readTrackBytes(bytes.data(), size, problem);
}

bool saveTrackFile(const std::string& path, const std::vector<Key>& keys)
{
    // A folder that cannot be made shows as a failed fopen below, so this error needs no report of
    // its own.
    std::error_code ignored;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
    const std::vector<std::uint8_t> bytes = trackBytes(keys);
    File file(std::fopen(path.c_str(), "wb"));
    if (!file) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
    // release keeps FileCloser from closing the file twice. fclose comes first so that it runs
    // even after a short write, and its result counts because buffered bytes may fail only then.
    return std::fclose(file.release()) == 0 && written;
}

}  // namespace demosystem::sync
