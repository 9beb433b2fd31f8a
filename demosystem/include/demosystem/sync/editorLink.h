#pragma once
// The developer mode's link to a sync editor: the demo is the client of the editor's TCP server
// and never waits for it once the editor's host is looked up (when the link is made: at once for
// an address, a moment perhaps for a name). `poll`, once a frame, connects (again, a while after
// a failure or a drop), greets, asks for every track of the set in the order the production
// first asked, and reads what the editor sent; `sendRow` tells the editor the row on show.
// Whatever the editor sends that cannot be trusted, or a command it leaves half sent, drops the
// link with one line; the tracks keep what they had and the demo plays on.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "demosystem/sync/tracks.h"
#include "demosystem/sync/editorReader.h"

namespace demosystem::platform {
struct TcpAddress;
struct TcpConnection;
}  // namespace demosystem::platform

namespace demosystem::sync {

constexpr char defaultEditorHost[] = "127.0.0.1";
constexpr std::uint16_t defaultEditorPort = 1338;

// How long the link waits before it tries again, and how long a greeting or a command may stay
// half received before the link gives up on the editor.
struct LinkTimes {
    std::chrono::milliseconds retry{1000};
    std::chrono::milliseconds stall{3000};
};

class EditorLink {
public:
    EditorLink(TrackSet& tracks, const std::string& host, std::uint16_t port, LinkTimes times = {});
    ~EditorLink();
    EditorLink(const EditorLink&) = delete;
    EditorLink& operator=(const EditorLink&) = delete;

    // Moves the link on and gathers what the editor asked for into `requests`.
    void poll(EditorRequests& requests);
    // Tells the editor the row on show, when it differs from the row last told or set.
    void sendRow(std::uint32_t row);
    bool linked() const { return stage == Stage::Linked; }

private:
    enum class Stage { Idle, Connecting, Greeting, Linked };
    using Clock = std::chrono::steady_clock;

    void drop(const std::string& why);
    void queue(const void* bytes, std::size_t size);
    void askForNewTracks();
    bool flush();
    // The bytes read, or -1 when the link dropped.
    long receive(EditorRequests& requests);

    TrackSet& tracks;
    LinkTimes times;
    std::string where;  // host:port, for the lines

    Stage stage = Stage::Idle;
    platform::TcpAddress* address = nullptr;  // null: the host has no address, and the link stays idle
    platform::TcpConnection* connection = nullptr;
    Clock::time_point nextTry{};
    Clock::time_point waitingSince{};  // for the greeting or the rest of a command
    bool absenceTold = false;          // "no editor" is said once until the next link
    std::size_t greetingReceived = 0;
    EditorReader reader;
    std::vector<std::uint8_t> outgoing;
    std::optional<std::uint32_t> lastRow;
};

}  // namespace demosystem::sync
