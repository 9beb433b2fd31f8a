#pragma once
// Sync tracks: the values a production keys in a sync editor (a camera's position, a fade, a
// cut) and reads at the row of its frame. A row is a step of the music's grid: the tempo in beats
// per minute times the rows per beat gives the rows per second, and a production's time in
// seconds is a fractional row. Between two keys the value follows the first key's interpolation.
//
// A production asks for its tracks by name in its start-up, gives its tempo, and reads a value
// in each frame with `Track::valueAt`, which allocates nothing. The tracks come from the files
// exported into data/sync/ (trackFile.h); in the developer mode the editor link (editorLink.h)
// keeps them as the editor has them while it is connected.
//
//     const demosystem::sync::Track* fade = &demosystem::sync::getTrack("title:fade");
//     ...
//     const float opacity = fade->valueAt(demosystem::sync::rowAt(state.seconds));

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace demosystem::sync {

// How a key's value goes on to the next key's; the numbers are the editors' own.
enum class Interpolation : std::uint8_t { Step = 0, Linear = 1, Smooth = 2, Ramp = 3 };
constexpr unsigned interpolationCount = 4;

struct Key {
    std::uint32_t row = 0;
    float value = 0;
    Interpolation interpolation = Interpolation::Step;
};

// What a file or the editor may make at most, so that the memory of the tracks stays bounded
// whatever they say. Rows stay below 2^24 so that a row is exact as a float too.
constexpr std::size_t maxNameBytes = 128;
constexpr std::size_t maxKeys = 65536;  // per track
constexpr std::uint32_t maxRow = (1u << 24) - 1;
constexpr std::size_t maxTracks = 1024;

// One track: a name and its keys in row order, no two on one row.
class Track {
public:
    explicit Track(std::string name) : trackName(std::move(name)) {}

    const std::string& name() const { return trackName; }
    const std::vector<Key>& keys() const { return sorted; }

    // The value at a fractional row: before the first key the first value, after the last the
    // last, 0 without keys.
    float valueAt(double row) const;

    // Sets the key at its row, replacing one there; false when the row is past `maxRow` or the
    // track already holds `maxKeys` keys.
    bool setKey(const Key& key);
    void deleteKey(std::uint32_t row);
    // Keys already in row order (as a track file holds them).
    void replaceKeys(std::vector<Key> keys) { sorted = std::move(keys); }

private:
    std::string trackName;
    std::vector<Key> sorted;
};

// The music's grid. A production's rows are seconds × rowsPerSecond.
struct Tempo {
    double beatsPerMinute = 120;
    unsigned rowsPerBeat = 8;

    double rowsPerSecond() const { return beatsPerMinute / 60 * rowsPerBeat; }
    double rowAt(double seconds) const { return seconds * rowsPerSecond(); }
    double secondsAt(double row) const { return row / rowsPerSecond(); }
};

// A production's tracks in the order it first asked for them (the editor numbers them so), each
// read from `folder`/sync_NAME.track when first asked for.
class TrackSet {
public:
    explicit TrackSet(std::string folder = "data/sync") : trackFolder(std::move(folder)) {}

    // The track of that name, made and read from its file the first time. A name longer than
    // `maxNameBytes`, one that `trackFileName` refuses, or one past `maxTracks` tracks gets a
    // line and a track of its own that no file or editor reaches (its value stays 0).
    Track& track(std::string_view name);

    std::size_t size() const { return tracks.size(); }
    Track& operator[](std::size_t index) { return *tracks[index]; }
    const Track& operator[](std::size_t index) const { return *tracks[index]; }

    const std::string& folder() const { return trackFolder; }
    // Writes every track into its file in `folder`; false (and a line) when one cannot be written.
    bool saveAll() const;

    Tempo tempo;

private:
    std::string trackFolder;
    std::vector<std::unique_ptr<Track>> tracks;
    std::vector<std::unique_ptr<Track>> unlinked;  // the refused names' tracks
};

// The production's own tracks, which the developer mode links to the editor.
TrackSet& productionTracks();

// What a production calls: its tempo (in its start-up, before the first frame), its tracks by
// name (the reference stays valid for the whole run) and the row of a moment of its time.
void setTempo(double beatsPerMinute, unsigned rowsPerBeat);
const Track& getTrack(std::string_view name);
double rowAt(double seconds);

}  // namespace demosystem::sync
