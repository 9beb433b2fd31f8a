#pragma once
// The reader of the sync editor's bytes: its commands (set key, delete key, set row, pause, save
// tracks), each a byte and a fixed payload, big-endian, taken as they arrive in pieces of any
// size. Keys go straight into the tracks; a row, a pause or a save is handed back for the
// developer mode. Nothing is trusted: an unknown command, a track the demo never asked for, a row
// past `maxRow`, an unknown interpolation, a full track or a pause other than 0 or 1 end the
// reading with a problem, and a command never holds more than its few bytes in memory.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "demosystem/sync/tracks.h"

namespace demosystem::sync {

// The command bytes, both ways.
enum class Command : std::uint8_t { SetKey = 0, DeleteKey = 1, GetTrack = 2, SetRow = 3, Pause = 4, SaveTracks = 5 };

// What the editor asked for, besides keys, since these were last taken.
struct EditorRequests {
    std::optional<std::uint32_t> row;  // the last row it set
    std::optional<bool> paused;        // the last pause it sent
    bool save = false;
    bool keysChanged = false;
};

class EditorReader {
public:
    explicit EditorReader(TrackSet& tracks) : tracks(&tracks) {}

    // A new connection: no command begun, no track asked for yet.
    void restart() { pendingSize = 0, asked = 0; }
    // The demo asked the editor for one more track (the next of the set, in order).
    void askedOneMore() { ++asked; }
    std::size_t askedCount() const { return asked; }

    // Takes the next bytes; false, with `problem` saying what was wrong, at the first that cannot
    // be trusted (what came before it holds).
    bool read(const std::uint8_t* bytes, std::size_t size, EditorRequests& requests, std::string& problem);
    // Part of a command has come and the rest has not.
    bool midCommand() const { return pendingSize > 0; }

private:
    bool apply(EditorRequests& requests, std::string& problem);

    TrackSet* tracks;
    std::size_t asked = 0;
    static constexpr std::size_t longestCommand = 1 + 4 + 4 + 4 + 1;  // set key
    std::uint8_t pending[longestCommand] = {};
    std::size_t pendingSize = 0;
};

}  // namespace demosystem::sync
