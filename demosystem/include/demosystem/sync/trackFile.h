#pragma once
// Track files, as the sync editors' clients write them on save: `<base>_<name>.track`, holding a
// 32-bit key count and then per key a 32-bit row, a 32-bit float value and an 8-bit
// interpolation, packed (9 bytes a key), in row order, little-endian. The reader trusts nothing
// in a file: its key count, its length, its rows and interpolations are all checked.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "demosystem/sync/tracks.h"

namespace demosystem::sync {

constexpr std::size_t trackFileKeyBytes = 9;
constexpr std::size_t trackFileHeaderBytes = 4;

// `base`_`name`.track, with every byte of the name outside A-Z a-z 0-9 . _ / written as '-' and
// two hex digits ("cam:pos.x" gives "sync_cam-3Apos.x.track"). Empty when a '/' of the name would
// make a path part "." or ".." or an empty one, so that no name leads out of the tracks' folder.
std::optional<std::string> trackFileName(std::string_view name, std::string_view base = "sync");

// The keys a track file's bytes hold; empty, with `problem` saying why in a few words, when the
// bytes are not a track file.
std::optional<std::vector<Key>> readTrackBytes(const std::uint8_t* bytes, std::size_t size, std::string& problem);
std::vector<std::uint8_t> trackBytes(const std::vector<Key>& keys);

// Reads the file at `path`; empty, with `problem` saying why ("missing" when there is no file).
std::optional<std::vector<Key>> loadTrackFile(const std::string& path, std::string& problem);
// Writes the keys into `path`, making its folders; false when it cannot.
bool saveTrackFile(const std::string& path, const std::vector<Key>& keys);

}  // namespace demosystem::sync
