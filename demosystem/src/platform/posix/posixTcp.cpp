// The TCP connection on POSIX sockets, non-blocking from the start; see tcp.h.

#include "platform/tcp.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace demosystem::platform {

// Opens a TCP connection and moves bytes over it without waiting on the socket; only the name
// lookup can block. The address from lookUpTcpAddress feeds startTcpConnect, which may return
// while the handshake is still under way. tcpState must then be called until it leaves Connecting,
// because tcpSend and tcpReceive refuse any state but Connected and do not advance it themselves.
// The caller releases both objects, with freeTcpAddress and closeTcp.
struct TcpAddress {
    sockaddr_storage address{};
    socklen_t size = 0;
    int family = AF_UNSPEC;
};

struct TcpConnection {
    int socket = -1;
    TcpState state = TcpState::Connecting;
};

TcpAddress* lookUpTcpAddress(const char* host, std::uint16_t port)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    // The longest port, 65535, takes six bytes with its terminator.
    char service[8];
    std::snprintf(service, sizeof service, "%u", unsigned(port));
    addrinfo* found = nullptr;
    if (getaddrinfo(host, service, &hints, &found) != 0 || !found) return nullptr;
    auto* address = new TcpAddress;
    // Only the first address found is kept, copied because freeaddrinfo releases the list.
    std::memcpy(&address->address, found->ai_addr, found->ai_addrlen);
    address->size = found->ai_addrlen;
    address->family = found->ai_family;
    freeaddrinfo(found);
    return address;
}

void freeTcpAddress(TcpAddress* address) { delete address; }

TcpConnection* startTcpConnect(const TcpAddress& address)
{
    auto* connection = new TcpConnection;
    connection->socket = socket(address.family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (connection->socket < 0) {
        connection->state = TcpState::Failed;
    } else {
        // Commands are a few bytes each; each should leave at once.
        const int one = 1;
        setsockopt(connection->socket, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        if (connect(connection->socket, reinterpret_cast<const sockaddr*>(&address.address), address.size) == 0)
            connection->state = TcpState::Connected;
        else if (errno != EINPROGRESS)
            connection->state = TcpState::Failed;
    }
    // Never null: a failure at once is told by the state, and the object still needs closeTcp.
    return connection;
}

TcpState tcpState(TcpConnection* connection)
{
    if (connection->state != TcpState::Connecting) return connection->state;
    pollfd polled{connection->socket, POLLOUT, 0};
    // A zero timeout makes this a look, not a wait; with nothing to report the state stays
    // Connecting.
    if (poll(&polled, 1, 0) <= 0) return connection->state;
    int error = 0;
    socklen_t size = sizeof error;
    // A refused connect also wakes the poll, so SO_ERROR decides. Reading it clears the error,
    // hence the stored state.
    const bool failed = getsockopt(connection->socket, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0;
    connection->state = failed ? TcpState::Failed : TcpState::Connected;
    return connection->state;
}

namespace {

// Zero means nothing moved for now, try again later. A positive count may fall short: 100 of 300
// bytes sent leaves 200 to the caller.
long result(ssize_t count)
{
    if (count >= 0) return long(count);
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? 0 : tcpFailed;
}

}  // namespace

long tcpSend(TcpConnection* connection, const void* bytes, std::size_t size)
{
    if (connection->state != TcpState::Connected) return tcpFailed;
    return result(send(connection->socket, bytes, size, MSG_NOSIGNAL));  // a closed peer is a result, not SIGPIPE
}

long tcpReceive(TcpConnection* connection, void* bytes, std::size_t size)
{
    if (connection->state != TcpState::Connected) return tcpFailed;
    const ssize_t count = recv(connection->socket, bytes, size, 0);
    // A zero-byte request also yields 0, which is no sign of a close.
    if (count == 0 && size > 0) return tcpClosed;
    return result(count);
}

void closeTcp(TcpConnection* connection)
{
    if (!connection) return;
    if (connection->socket >= 0) close(connection->socket);
    delete connection;
}

}  // namespace demosystem::platform
