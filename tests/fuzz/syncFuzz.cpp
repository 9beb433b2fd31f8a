// Fuzzes the two readers of sync tracks with the same bytes: as what an editor sends after the
// greeting (read in pieces of the sizes the first byte chooses, as they may come off the wire)
// and as a track file. After each, every track must be in row order with its keys, rows and
// interpolations within their bounds, and its values readable at any row.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "demosystem/log/log.h"
#include "demosystem/sync/editorReader.h"
#include "demosystem/sync/trackFile.h"
#include "demosystem/sync/tracks.h"

namespace {

using namespace demosystem::sync;

void require(bool holds)
{
    if (!holds) std::abort();
}

void checkKeys(const std::vector<Key>& keys)
{
    require(keys.size() <= maxKeys);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        require(keys[i].row <= maxRow && unsigned(keys[i].interpolation) < interpolationCount);
        require(i == 0 || keys[i - 1].row < keys[i].row);
    }
}

void checkTrack(const Track& track)
{
    checkKeys(track.keys());
    for (const Key& key : track.keys()) {
        volatile float at = track.valueAt(key.row + 0.5);
        (void)at;
    }
}

}  // namespace

// The tracks' lines (their files are missing) would drown libFuzzer's own output.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    demosystem::setLogSink([](const demosystem::LogLine&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TrackSet tracks("/nonexistent");
    for (const char* name : {"cam:pos.x", "cam:pos.y", "fade"})
        tracks.track(name);
    EditorReader reader(tracks);
    reader.askedOneMore();
    reader.askedOneMore();  // "fade" not yet asked for: keys for it must be refused
    const std::size_t piece = size > 0 ? 1 + data[0] % 16 : 1;
    EditorRequests requests;
    std::string problem;
    for (std::size_t at = 0; at < size; at += piece)
        if (!reader.read(data + at, std::min(piece, size - at), requests, problem)) break;
    require(requests.row.value_or(0) <= maxRow);
    require(tracks[2].keys().empty());
    for (std::size_t i = 0; i < tracks.size(); ++i)
        checkTrack(tracks[i]);

    if (const auto keys = readTrackBytes(data, size, problem)) {
        checkKeys(*keys);
        require(trackBytes(*keys) == std::vector<std::uint8_t>(data, data + size));
    }
    return 0;
}
