#pragma once
// A TCP connection that never waits: connecting, sending and receiving each return at once, so a
// frame can talk to a peer (the sync editor) without ever being held up by it. Only looking a
// host's name up may take the resolver a while, so it is done once, apart from connecting. One
// backend per system: POSIX sockets, Winsock.

#include <cstddef>
#include <cstdint>

namespace demosystem::platform {

struct TcpAddress;
struct TcpConnection;

// The address of `host` (a name or a numeric address) at `port`; null when there is none.
TcpAddress* lookUpTcpAddress(const char* host, std::uint16_t port);
void freeTcpAddress(TcpAddress* address);

// Starts connecting; a connection that cannot even start is one in the state Failed.
TcpConnection* startTcpConnect(const TcpAddress& address);

enum class TcpState { Connecting, Connected, Failed };
// Where a connection started by `startTcpConnect` stands now.
TcpState tcpState(TcpConnection* connection);

// Results of `tcpSend` and `tcpReceive` besides a count of bytes.
constexpr long tcpClosed = -1;  // the peer closed the connection
constexpr long tcpFailed = -2;  // the connection broke
// The bytes sent or received now, 0 when that would wait, or one of the two above.
long tcpSend(TcpConnection* connection, const void* bytes, std::size_t size);
long tcpReceive(TcpConnection* connection, void* bytes, std::size_t size);

void closeTcp(TcpConnection* connection);

}  // namespace demosystem::platform
