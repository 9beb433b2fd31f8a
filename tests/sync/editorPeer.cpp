// The editor's side for tests; see editorPeer.h.

#include "editorPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

// Plays the editor over one listening socket, which lasts as long as the object, and at most one
// connection, which accept replaces. A test calls accept, then handshake, then sends commands and
// reads replies. The waiting methods alternate the caller's pump with a short poll until
// syncPatience runs out; drain runs no pump, so it suits a demo on another thread or bytes already
// sent. Commands are a number followed by 32-bit fields with the highest byte first: 258 is
// appended as 0, 0, 1, 2.
void appendBig32(std::vector<std::uint8_t>& bytes, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(std::uint8_t(value >> shift));
}

// Waits at most 1 ms, which keeps the callers' loops from spinning yet lets them pump often. A
// connection closed by the other side also counts as readable; the recv that follows tells the two
// apart.
bool readable(int socket)
{
    pollfd polled{socket, POLLIN, 0};
    return poll(&polled, 1, 1) > 0;
}

}  // namespace

EditorPeer::EditorPeer()
{
    // The port in the zeroed address is 0, which makes bind pick a free one; getsockname then
    // reads back which. If bind or listen fails, port() stays 0.
    listening = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (bind(listening, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(listening, 4) != 0) return;
    getsockname(listening, reinterpret_cast<sockaddr*>(&address), &size);
    listeningPort = ntohs(address.sin_port);
}

EditorPeer::~EditorPeer()
{
    closeConnection();
    if (listening >= 0) close(listening);
}

void EditorPeer::closeConnection()
{
    if (connection >= 0) close(connection);
    // Marks the connection as gone, so a second call, such as the destructor's, does not close the
    // same descriptor again.
    connection = -1;
}

bool EditorPeer::accept(const Pump& pump)
{
    closeConnection();
    const auto until = std::chrono::steady_clock::now() + syncPatience;
    while (std::chrono::steady_clock::now() < until) {
        // Pumped before looking, since it is the pump that makes a demo on this thread try to
        // connect.
        pump();
        if (readable(listening)) {
            connection = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
            return connection >= 0;
        }
    }
    return false;
}

std::vector<std::uint8_t> EditorPeer::receive(std::size_t size, const Pump& pump)
{
    std::vector<std::uint8_t> bytes;
    const auto until = std::chrono::steady_clock::now() + syncPatience;
    while (bytes.size() < size && std::chrono::steady_clock::now() < until) {
        pump();
        if (!readable(connection)) continue;
        std::uint8_t buffer[256];
        // Never takes more than was asked for, so the bytes of a following command stay in the
        // socket for the next receive.
        const ssize_t count = recv(connection, buffer, std::min(sizeof buffer, size - bytes.size()), 0);
        if (count <= 0) break;
        bytes.insert(bytes.end(), buffer, buffer + count);
    }
    return bytes;
}

std::vector<std::uint8_t> EditorPeer::drain()
{
    std::vector<std::uint8_t> bytes;
    pollfd polled{connection, POLLIN, 0};
    std::uint8_t buffer[256];
    // Ends after 20 ms without a byte, or when the connection closes or fails.
    while (poll(&polled, 1, 20) > 0) {
        const ssize_t count = recv(connection, buffer, sizeof buffer, 0);
        if (count <= 0) break;
        bytes.insert(bytes.end(), buffer, buffer + count);
    }
    return bytes;
}

bool EditorPeer::closedByDemo(const Pump& pump)
{
    const auto until = std::chrono::steady_clock::now() + syncPatience;
    while (std::chrono::steady_clock::now() < until) {
        pump();
        if (!readable(connection)) continue;
        std::uint8_t byte;
        // Bytes the demo sent before closing are read and thrown away one at a time, until recv
        // reports the end or an error.
        if (recv(connection, &byte, 1, 0) <= 0) return true;
    }
    return false;
}

void EditorPeer::send(const std::vector<std::uint8_t>& bytes, const Pump& pump)
{
    std::size_t sent = 0;
    const auto until = std::chrono::steady_clock::now() + syncPatience;
    while (sent < bytes.size() && std::chrono::steady_clock::now() < until) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a signal that
        // would end the test program. MSG_DONTWAIT makes a full buffer return at once, so that the
        // pump can run and the demo can read.
        const ssize_t count = ::send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (count > 0)
            sent += std::size_t(count);
        else if (count < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return;  // the demo dropped the link
        else
            pump();
    }
}

bool EditorPeer::handshake(const std::vector<std::string>& tracks, const Pump& pump)
{
    const std::string greeting = "hello, synctracker!";
    if (receive(greeting.size(), pump) != std::vector<std::uint8_t>(greeting.begin(), greeting.end())) return false;
    const std::string answer = "hello, demo!";
    send({answer.begin(), answer.end()});
    for (const std::string& name : tracks) {
        // The demo's request for a track: for "fade" the bytes 2, 0, 0, 0, 4 and the four letters.
        // Comparing them name by name also checks the order.
        std::vector<std::uint8_t> expected = {2};
        appendBig32(expected, std::uint32_t(name.size()));
        expected.insert(expected.end(), name.begin(), name.end());
        if (receive(expected.size(), pump) != expected) return false;
    }
    return true;
}

std::vector<std::uint8_t> EditorPeer::setKey(std::uint32_t track, std::uint32_t row, float value, std::uint8_t kind)
{
    std::vector<std::uint8_t> bytes = {0};
    appendBig32(bytes, track);
    appendBig32(bytes, row);
    std::uint32_t bits = 0;
    // The value travels as the bits of the float, copied unchanged: 0.5 is 0x3f000000, sent as 63,
    // 0, 0, 0.
    std::memcpy(&bits, &value, sizeof bits);
    appendBig32(bytes, bits);
    bytes.push_back(kind);
    return bytes;
}

std::vector<std::uint8_t> EditorPeer::deleteKey(std::uint32_t track, std::uint32_t row)
{
    std::vector<std::uint8_t> bytes = {1};
    appendBig32(bytes, track);
    appendBig32(bytes, row);
    return bytes;
}

std::vector<std::uint8_t> EditorPeer::setRow(std::uint32_t row)
{
    std::vector<std::uint8_t> bytes = {3};
    appendBig32(bytes, row);
    return bytes;
}

std::vector<std::uint8_t> EditorPeer::pause(bool paused) { return {4, std::uint8_t(paused ? 1 : 0)}; }
