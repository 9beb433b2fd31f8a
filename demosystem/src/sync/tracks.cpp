// Tracks and their interpolation; see tracks.h.

#include "demosystem/sync/tracks.h"

#include <algorithm>
#include <cassert>

#include "demosystem/log/log.h"
#include "demosystem/sync/trackFile.h"

namespace demosystem::sync {

// Keeps each track's keys sorted by row, works out values between them, and holds the one set of
// tracks the production uses. getTrack passes through productionTracks to TrackSet::track, which
// finds a track by name or makes it and loads its file; saveAll writes the linked ones back.
// setKey and deleteKey keep the row order that valueAt's search depends on. A row before the first
// key gives the first value, one past the last key the last.
float Track::valueAt(double row) const
{
    if (sorted.empty()) return 0;
    // next is the first key past row, so a row right on a key starts from that key with t at 0.
    const auto next =
        std::upper_bound(sorted.begin(), sorted.end(), row, [](double at, const Key& key) { return at < key.row; });
    if (next == sorted.begin()) return next->value;
    if (next == sorted.end()) return sorted.back().value;
    const Key& from = *(next - 1);
    const Key& to = *next;
    const double t = (row - from.row) / double(to.row - from.row);
    const double span = double(to.value) - double(from.value);
    // From 10 at row 0 to 20 at row 8, row 2 has t 0.25: Step gives 10, Linear 12.5, Smooth
    // 11.5625 and Ramp 10.625.
    switch (from.interpolation) {
    case Interpolation::Step: return from.value;
    case Interpolation::Linear: return float(from.value + span * t);
    case Interpolation::Smooth: return float(from.value + span * t * t * (3 - 2 * t));
    case Interpolation::Ramp: return float(from.value + span * t * t);
    }
    return from.value;
}

bool Track::setKey(const Key& key)
{
    if (key.row > maxRow || unsigned(key.interpolation) >= interpolationCount) return false;
    const auto at = std::lower_bound(sorted.begin(), sorted.end(), key.row,
                                     [](const Key& existing, std::uint32_t row) { return existing.row < row; });
    // Replacing comes before the size check, so a full track can still have its keys changed.
    if (at != sorted.end() && at->row == key.row) {
        *at = key;
        return true;
    }
    if (sorted.size() >= maxKeys) return false;
    sorted.insert(at, key);
    return true;
}

void Track::deleteKey(std::uint32_t row)
{
    const auto at = std::lower_bound(sorted.begin(), sorted.end(), row,
                                     [](const Key& existing, std::uint32_t wanted) { return existing.row < wanted; });
    if (at != sorted.end() && at->row == row) sorted.erase(at);
}

// Tracks sit behind unique_ptr, so references handed out here stay valid while the vectors grow.
Track& TrackSet::track(std::string_view name)
{
    for (const auto& known : tracks)
        if (known->name() == name) return *known;
    for (const auto& refused : unlinked)
        if (refused->name() == name) return *refused;

    const std::optional<std::string> fileName = trackFileName(name);
    const char* refusal = name.size() > maxNameBytes ? "is longer than 128 bytes"
                          : !fileName                ? "would lead out of the tracks' folder"
                          : tracks.size() >= maxTracks ? "is one track past the 1024 a production may have"
                                                       : nullptr;
    if (refusal) {
        logLine("sync", "the track name '%.*s' %s: it stays 0", int(std::min<std::size_t>(name.size(), maxNameBytes)),
                name.data(), refusal);
        // Kept apart from tracks, it is never saved, and asking for the name again finds it above
        // without a second log line.
        unlinked.push_back(std::make_unique<Track>(std::string(name)));
        return *unlinked.back();
    }

    tracks.push_back(std::make_unique<Track>(std::string(name)));
    Track& made = *tracks.back();
    const std::string path = trackFolder + "/" + *fileName;
    std::string problem;
    if (std::optional<std::vector<Key>> keys = loadTrackFile(path, problem))
        made.replaceKeys(std::move(*keys));
    else
        logLine("sync", "%s %s: the track %s stays 0", path.c_str(), problem.c_str(), made.name().c_str());
    return made;
}

bool TrackSet::saveAll() const
{
    // Stops at the first failure, with the files before it already written. Names trackFileName
    // refused are not in tracks, so its result can be dereferenced.
    for (const auto& track : tracks) {
        const std::string path = trackFolder + "/" + *trackFileName(track->name());
        if (!saveTrackFile(path, track->keys())) {
            logLine("sync", "could not write %s", path.c_str());
            return false;
        }
    }
    return true;
}

TrackSet& productionTracks()
{
    // Made on the first call and shared from then on.
    static TrackSet tracks;
    return tracks;
}

void setTempo(double beatsPerMinute, unsigned rowsPerBeat)
{
    assert(beatsPerMinute > 0 && rowsPerBeat > 0);
    productionTracks().tempo = {beatsPerMinute, rowsPerBeat};
}

const Track& getTrack(std::string_view name) { return productionTracks().track(name); }

double rowAt(double seconds) { return productionTracks().tempo.rowAt(seconds); }

}  // namespace demosystem::sync
