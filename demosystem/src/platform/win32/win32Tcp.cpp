// The TCP connection on Winsock, non-blocking from the start; see tcp.h. Winsock is started the
// first time a connection is, and stays so for the run.

#include "platform/tcp.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstdio>
#include <cstring>

namespace demosystem::platform {

// One resolved address in storage large enough for either family, so startTcpConnect can pass IPv4
// and IPv6 alike with the length the lookup gave.
struct TcpAddress {
    sockaddr_storage address{};
    int size = 0;
    int family = AF_UNSPEC;
};

struct TcpConnection {
    SOCKET socket = INVALID_SOCKET;
    TcpState state = TcpState::Connecting;
};

namespace {

// The static is set once, by whichever call comes first, and a failure is remembered too: later
// lookups then fail without another try.
bool winsockStarted()
{
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started;
}

// Turns a send or recv count into this interface's answer: a would-block error becomes 0, meaning
// try again later, and other errors tcpFailed. It must directly follow the socket call, before
// another call can replace the last error.
long result(int count)
{
    if (count >= 0) return long(count);
    return WSAGetLastError() == WSAEWOULDBLOCK ? 0 : tcpFailed;
}

}  // namespace

// Blocks until the name is resolved. Keeps the first address found, in a copy the caller releases
// with freeTcpAddress; null when nothing was found.
TcpAddress* lookUpTcpAddress(const char* host, std::uint16_t port)
{
    if (!winsockStarted()) return nullptr;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    char service[8];
    std::snprintf(service, sizeof service, "%u", unsigned(port));
    addrinfo* found = nullptr;
    if (getaddrinfo(host, service, &hints, &found) != 0 || !found) return nullptr;
    auto* address = new TcpAddress;
    std::memcpy(&address->address, found->ai_addr, found->ai_addrlen);
    address->size = int(found->ai_addrlen);
    address->family = found->ai_family;
    freeaddrinfo(found);
    return address;
}

void freeTcpAddress(TcpAddress* address) { delete address; }

// Does not return null: a failure shows in the state, and the caller still releases the connection
// with closeTcp. Winsock must already run, which a successful lookup ensures.
TcpConnection* startTcpConnect(const TcpAddress& address)
{
    auto* connection = new TcpConnection;
    connection->socket = socket(address.family, SOCK_STREAM, IPPROTO_TCP);
    u_long nonBlocking = 1;
    if (connection->socket == INVALID_SOCKET || ioctlsocket(connection->socket, FIONBIO, &nonBlocking) != 0) {
        connection->state = TcpState::Failed;
    } else {
        const BOOL one = TRUE;
        setsockopt(connection->socket, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&one), sizeof one);
        // A non-blocking connect normally reports would-block while it is under way; the state
        // then stays Connecting until tcpState settles it.
        if (connect(connection->socket, reinterpret_cast<const sockaddr*>(&address.address), address.size) == 0)
            connection->state = TcpState::Connected;
        else if (WSAGetLastError() != WSAEWOULDBLOCK)
            connection->state = TcpState::Failed;
    }
    return connection;
}

// Has to be polled after startTcpConnect, since nothing else moves Connecting on, and sending and
// receiving fail until it does.
TcpState tcpState(TcpConnection* connection)
{
    if (connection->state != TcpState::Connecting) return connection->state;
    fd_set writable, failed;
    FD_ZERO(&writable);
    FD_ZERO(&failed);
    FD_SET(connection->socket, &writable);
    FD_SET(connection->socket, &failed);
    // A zero timeout makes select a poll. Winsock reports a refused connect in the exception set,
    // not as writable.
    timeval now{0, 0};
    if (select(0, nullptr, &writable, &failed, &now) <= 0) return connection->state;
    connection->state = FD_ISSET(connection->socket, &failed) ? TcpState::Failed : TcpState::Connected;
    return connection->state;
}

long tcpSend(TcpConnection* connection, const void* bytes, std::size_t size)
{
    if (connection->state != TcpState::Connected) return tcpFailed;
    return result(send(connection->socket, static_cast<const char*>(bytes), int(size), 0));
}

long tcpReceive(TcpConnection* connection, void* bytes, std::size_t size)
{
    if (connection->state != TcpState::Connected) return tcpFailed;
    const int count = recv(connection->socket, static_cast<char*>(bytes), int(size), 0);
    // For a non-empty buffer, 0 bytes is the peer's orderly close, so it must not reach result,
    // where 0 means nothing yet.
    if (count == 0 && size > 0) return tcpClosed;
    return result(count);
}

void closeTcp(TcpConnection* connection)
{
    if (!connection) return;
    if (connection->socket != INVALID_SOCKET) closesocket(connection->socket);
    delete connection;
}

}  // namespace demosystem::platform
