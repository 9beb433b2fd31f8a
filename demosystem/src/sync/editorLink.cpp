// The editor link; see editorLink.h.

#include "demosystem/sync/editorLink.h"

#include <cstring>

#include "demosystem/log/log.h"
#include "platform/tcp.h"

namespace demosystem::sync {

namespace {

constexpr char demoGreeting[] = "hello, synctracker!";  // 19 bytes, no terminator on the wire
constexpr char editorGreeting[] = "hello, demo!";       // 12
constexpr std::size_t editorGreetingBytes = sizeof editorGreeting - 1;
// What may wait to be sent: every track's request many times over; an editor that reads nothing
// for so long is dropped rather than let it grow.
constexpr std::size_t maxOutgoingBytes = 1 << 20;
// What one poll reads at most, so that an editor sending without end cannot hold a frame.
constexpr std::size_t maxReadPerPoll = 1 << 16;

// Highest byte first, as the editor's protocol has its numbers: 300 goes out as 0, 0, 1, 44.
void appendBig32(std::vector<std::uint8_t>& bytes, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(std::uint8_t(value >> shift));
}

}  // namespace

// Only looks the host up; connecting is left to `poll`. If the lookup fails, `address` stays null
// and `poll` returns at once each time, so the link stays idle for good.
EditorLink::EditorLink(TrackSet& tracks, const std::string& host, std::uint16_t port, LinkTimes times)
    : tracks(tracks), times(times), where(host + ":" + std::to_string(port)), reader(tracks)
{
    address = platform::lookUpTcpAddress(host.c_str(), port);
    if (!address) logLine("sync", "cannot find the editor's host %s: no link", host.c_str());
}

EditorLink::~EditorLink()
{
    platform::closeTcp(connection);
    platform::freeTcpAddress(address);
}

// The one way back to `Idle`, used for every failure. Unsent bytes are thrown away, since the next
// connection must open with the greeting, and `nextTry` holds that connection back for the retry
// time. An empty `why` drops without a line in the log.
void EditorLink::drop(const std::string& why)
{
    if (!why.empty()) logLine("sync", "the editor link dropped: %s; trying again", why.c_str());
    platform::closeTcp(connection);
    connection = nullptr;
    stage = Stage::Idle;
    outgoing.clear();
    nextTry = Clock::now() + times.retry;
}

void EditorLink::queue(const void* bytes, std::size_t size)
{
    const auto* from = static_cast<const std::uint8_t*>(bytes);
    outgoing.insert(outgoing.end(), from, from + size);
}

// Asks for the tracks from the reader's count onwards, so calling it again asks only for those
// added since.
void EditorLink::askForNewTracks()
{
    while (reader.askedCount() < tracks.size()) {
        Track& track = tracks[reader.askedCount()];
        // The editor now holds the track: it answers with every key it has for it.
        track.replaceKeys({});
        // A request is the command byte, the name's length in four bytes and the name without a
        // terminator: ten bytes for a name of five.
        outgoing.push_back(std::uint8_t(Command::GetTrack));
        appendBig32(outgoing, std::uint32_t(track.name().size()));
        queue(track.name().data(), track.name().size());
        reader.askedOneMore();
    }
}

// Sends as much as the connection takes now and keeps the rest, in order, for the next call. After
// false the link is already dropped and `connection` is null, so callers must stop there.
bool EditorLink::flush()
{
    if (outgoing.size() > maxOutgoingBytes) {
        drop("it has not read what the demo sent for too long");
        return false;
    }
    std::size_t sent = 0;
    while (sent < outgoing.size()) {
        const long count = platform::tcpSend(connection, outgoing.data() + sent, outgoing.size() - sent);
        if (count == 0) break;
        if (count < 0) {
            drop("it closed the connection");
            return false;
        }
        sent += std::size_t(count);
    }
    outgoing.erase(outgoing.begin(), outgoing.begin() + long(sent));
    return true;
}

// Returns the number of bytes read, 0 when nothing was waiting, or -1 once the link has been
// dropped.
long EditorLink::receive(EditorRequests& requests)
{
    std::uint8_t bytes[4096];
    std::size_t total = 0;
    while (total < maxReadPerPoll) {
        // While greeting, asks only for the bytes still missing (7 once 5 of the 12 have come), so
        // that commands sent right behind the greeting stay unread for the reader.
        const std::size_t wanted = stage == Stage::Greeting ? editorGreetingBytes - greetingReceived : sizeof bytes;
        const long count = platform::tcpReceive(connection, bytes, wanted);
        if (count == 0) break;
        if (count < 0) {
            const bool midway = stage == Stage::Greeting || reader.midCommand();
            drop(count == platform::tcpFailed ? "the connection broke"
                 : midway                     ? "it closed the connection in the middle of a command"
                                              : "it closed the connection");
            return -1;
        }
        total += std::size_t(count);
        if (stage == Stage::Greeting) {
            // The greeting may come in pieces, so each is compared with its own part of the text.
            if (std::memcmp(bytes, editorGreeting + greetingReceived, std::size_t(count)) != 0) {
                drop("it did not answer the greeting as an editor does");
                return -1;
            }
            greetingReceived += std::size_t(count);
            if (greetingReceived < editorGreetingBytes) continue;
            stage = Stage::Linked;
            // Lets the next absence of the editor be logged once again.
            absenceTold = false;
            logLine("sync", "linked to the editor at %s", where.c_str());
            // A new connection knows nothing of the last one: the reader starts afresh before the
            // tracks are asked for, which goes by its count, and an empty `lastRow` makes the next
            // `sendRow` send even an unchanged row.
            reader.restart();
            lastRow.reset();
            askForNewTracks();
            if (!flush()) return -1;
            continue;
        }
        std::string problem;
        if (!reader.read(bytes, std::size_t(count), requests, problem)) {
            drop(problem);
            return -1;
        }
        if (requests.row) lastRow = *requests.row;  // the editor's cursor is there: no need to tell it
    }
    return long(total);
}

// Carries the link as far as it gets without waiting: from idle through connecting and greeting to
// linked, then sending before receiving. It has to be called again and again, as retries and the
// stall check happen only here.
void EditorLink::poll(EditorRequests& requests)
{
    const Clock::time_point now = Clock::now();
    if (stage == Stage::Idle) {
        if (!address || now < nextTry) return;
        connection = platform::startTcpConnect(*address);
        stage = Stage::Connecting;
    }
    if (stage == Stage::Connecting) {
        const platform::TcpState state = platform::tcpState(connection);
        if (state == platform::TcpState::Connecting) return;
        if (state == platform::TcpState::Failed) {
            // Logged for the first failed try only; later ones stay silent until a link has been
            // made.
            if (!absenceTold)
                logLine("sync", "no editor at %s yet: trying again every %lld ms", where.c_str(),
                        static_cast<long long>(times.retry.count()));
            absenceTold = true;
            return drop("");
        }
        stage = Stage::Greeting;
        greetingReceived = 0;
        waitingSince = now;
        // Only queued here; the `flush` below sends it in this same call.
        queue(demoGreeting, sizeof demoGreeting - 1);
    }
    if (stage == Stage::Linked) askForNewTracks();
    if (!flush()) return;
    const long received = receive(requests);
    if (received < 0) return;
    // Waiting counts from the last byte that came while a greeting or a command was unfinished.
    const bool waiting = stage == Stage::Greeting || reader.midCommand();
    // Restarting the time while nothing is awaited keeps a long quiet spell between commands from
    // counting as a stall.
    if (!waiting || received > 0) waitingSince = now;
    if (waiting && now - waitingSince > times.stall)
        drop(stage == Stage::Greeting ? "it did not answer the greeting" : "it stopped in the middle of a command");
}

void EditorLink::sendRow(std::uint32_t row)
{
    // An empty `lastRow` equals no row, so the first row after linking goes out; a row the editor
    // already has does not.
    if (stage != Stage::Linked || lastRow == row) return;
    lastRow = row;
    outgoing.push_back(std::uint8_t(Command::SetRow));
    appendBig32(outgoing, row);
    // The result can be ignored: on failure `flush` has dropped the link, and `poll` will try
    // again.
    flush();
}

}  // namespace demosystem::sync
