// The reader of the editor's commands; see editorReader.h.

#include "demosystem/sync/editorReader.h"

#include <cstring>

namespace demosystem::sync {

namespace {

// Cuts the editor's byte stream into commands and turns them into key edits and requests. read
// gathers bytes in pending, which outlives the call, so a command may arrive split over several
// reads; once the length payloadBytes gives is reached, apply checks and carries it out. Key edits
// go straight into the tracks, while save, pause and row are left in requests for the caller to
// act on. The first bad command ends the reading with a problem, and what came before it stays
// applied.
std::uint32_t readBig32(const std::uint8_t* bytes)
{
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8 |
           std::uint32_t(bytes[3]);
}

// The payload that follows each command byte the editor may send; -1: none it may send.
int payloadBytes(std::uint8_t command)
{
    switch (Command(command)) {
    case Command::SetKey: return 13;
    case Command::DeleteKey: return 8;
    case Command::SetRow: return 4;
    case Command::Pause: return 1;
    case Command::SaveTracks: return 0;
    case Command::GetTrack: break;
    }
    return -1;
}

}  // namespace

bool EditorReader::read(const std::uint8_t* bytes, std::size_t size, EditorRequests& requests, std::string& problem)
{
    for (std::size_t i = 0; i < size; ++i) {
        // Only a command's first byte is tested; later ones are payload and may hold any value.
        if (pendingSize == 0 && payloadBytes(bytes[i]) < 0) {
            problem = "it sent " + std::to_string(bytes[i]) + ", which is no command";
            return false;
        }
        pending[pendingSize++] = bytes[i];
        if (pendingSize < std::size_t(1 + payloadBytes(pending[0]))) continue;
        const bool applied = apply(requests, problem);
        pendingSize = 0;
        if (!applied) return false;
    }
    return true;
}

bool EditorReader::apply(EditorRequests& requests, std::string& problem)
{
    const std::uint8_t* payload = pending + 1;
    const Command command = Command(pending[0]);
    if (command == Command::SaveTracks) {
        requests.save = true;
        return true;
    }
    if (command == Command::Pause) {
        if (payload[0] > 1) {
            problem = "it sent a pause of " + std::to_string(payload[0]);
            return false;
        }
        requests.paused = payload[0] == 1;
        return true;
    }
    // Only set row, set key and delete key get here, and each has at least these four bytes.
    const std::uint32_t first = readBig32(payload);
    if (command == Command::SetRow) {
        if (first > maxRow) {
            problem = "it set row " + std::to_string(first) + ", past the last row " + std::to_string(maxRow);
            return false;
        }
        requests.row = first;
        return true;
    }

    // Set key and delete key: a track and a row first.
    const std::uint32_t row = readBig32(payload + 4);
    if (first >= asked) {
        problem = "it named track " + std::to_string(first) + ", which the demo never asked for";
        return false;
    }
    if (row > maxRow) {
        problem = "it named row " + std::to_string(row) + ", past the last row " + std::to_string(maxRow);
        return false;
    }
    Track& track = (*tracks)[first];
    requests.keysChanged = true;
    if (command == Command::DeleteKey) {
        track.deleteKey(row);
        return true;
    }
    Key key;
    key.row = row;
    const std::uint32_t bits = readBig32(payload + 8);
    // The value travels as the bits of a float: 3F 80 00 00 is 1.0.
    std::memcpy(&key.value, &bits, sizeof bits);
    if (payload[12] >= interpolationCount) {
        problem = "it sent interpolation " + std::to_string(payload[12]);
        return false;
    }
    key.interpolation = Interpolation(payload[12]);
    // Row and interpolation have passed, so only a full track can refuse the key here.
    if (!track.setKey(key)) {
        problem = "it sent more than 65536 keys for the track " + track.name();
        return false;
    }
    return true;
}

}  // namespace demosystem::sync
