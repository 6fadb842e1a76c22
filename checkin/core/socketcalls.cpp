/*
 * Wraps Winsock and POSIX socket calls behind one set of names. The POSIX versions retry calls
 * that a signal interrupts (EINTR), and the Windows versions clamp sizes to int. listenOn resolves
 * the host, keeps the first address that accepts a bound listening socket, makes it non-blocking
 * and reads back the port it got through addressOf.
 */
#include "checkin/core/socketcalls.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#ifdef _WIN32
#include <ws2tcpip.h>
#else
#include <fcntl.h>
#include <netdb.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>
#endif

namespace Checkin::Sockets {

#ifdef _WIN32
int pollOne(Handle s, short events, int ms) {
    WSAPOLLFD p{s, events, 0};
    return WSAPoll(&p, 1, ms);
}
IoSize receive(Handle s, char* p, size_t n) {
    // Winsock's recv takes an int length, so a request over INT_MAX bytes is cut to INT_MAX and
    // the caller sees a short read; send below is clamped the same way.
    return ::recv(s, p, int(std::min<size_t>(n, INT_MAX)), 0);
}
IoSize transmit(Handle s, const char* p, size_t n) {
    return ::send(s, p, int(std::min<size_t>(n, INT_MAX)), 0);
}
void endWriting(Handle s) {
    ::shutdown(s, SD_SEND);
}
void endReading(Handle s) {
    ::shutdown(s, SD_RECEIVE);
}
void closeSocket(Handle s) {
    ::closesocket(s);
}
void setBlocking(Handle s, bool blocking) {
    u_long nonBlocking = blocking ? 0 : 1;
    ::ioctlsocket(s, FIONBIO, &nonBlocking);
}
void setSendTimeout(Handle s, int seconds) {
    // Winsock takes SO_SNDTIMEO as a DWORD of milliseconds, while POSIX below takes a timeval;
    // both versions take whole seconds here.
    const DWORD ms = DWORD(seconds) * 1000;
    ::setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&ms), sizeof(ms));
}
#else
int pollOne(Handle s, short events, int ms) {
    pollfd p{s, events, 0};
    int r;
    do {
        r = ::poll(&p, 1, ms);
    } while (r < 0 && errno == EINTR);
    return r;
}
IoSize receive(Handle s, char* p, size_t n) {
    IoSize r;
    do {
        r = ::recv(s, p, n, 0);
    } while (r < 0 && errno == EINTR);
    return r;
}
IoSize transmit(Handle s, const char* p, size_t n) {
    IoSize r;
    do {
        // MSG_NOSIGNAL makes a write to a closed peer fail with EPIPE instead of raising SIGPIPE.
        r = ::send(s, p, n, MSG_NOSIGNAL);
    } while (r < 0 && errno == EINTR);
    return r;
}
void endWriting(Handle s) {
    ::shutdown(s, SHUT_WR);
}
void endReading(Handle s) {
    ::shutdown(s, SHUT_RD);
}
void closeSocket(Handle s) {
    ::close(s);
}
void setBlocking(Handle s, bool blocking) {
    // Besides the non-blocking flag, every call also sets close-on-exec on the descriptor, so a
    // started child process does not inherit the socket.
    const int flags = ::fcntl(s, F_GETFL, 0);
    ::fcntl(s, F_SETFL, blocking ? flags & ~O_NONBLOCK : flags | O_NONBLOCK);
    ::fcntl(s, F_SETFD, FD_CLOEXEC);
}
void setSendTimeout(Handle s, int seconds) {
    timeval tv{seconds, 0};
    ::setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof(tv));
}
#endif

void addressOf(Handle s, bool peer, std::string& ip, int& port) {
    sockaddr_storage addr{};
    socklen_t len = sizeof(addr);
    const int r = peer ? ::getpeername(s, reinterpret_cast<sockaddr*>(&addr), &len)
                       : ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    char host[NI_MAXHOST] = {0};
    char serv[NI_MAXSERV] = {0};
    // NI_NUMERICHOST and NI_NUMERICSERV keep getnameinfo from doing any name lookup. Any failure
    // leaves ip empty and port 0.
    if (r != 0 || ::getnameinfo(reinterpret_cast<sockaddr*>(&addr), len, host, sizeof(host), serv,
                                sizeof(serv), NI_NUMERICHOST | NI_NUMERICSERV) != 0) {
        ip.clear();
        port = 0;
        return;
    }
    ip = host;
    port = std::atoi(serv);
}

Handle listenOn(const std::string& host, int port, int& bound) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    // Port 0 becomes the service "0", which lets the system choose a free port.
    const std::string service = std::to_string(port);
    // An empty host passes null, which with AI_PASSIVE means the wildcard address.
    if (::getaddrinfo(host.empty() ? nullptr : host.c_str(), service.c_str(), &hints, &found) != 0)
        return kInvalid;
    Handle sock = kInvalid;
    // The loop stops at the first socket that both binds and listens; each socket that fails is
    // closed before the next address is tried.
    for (addrinfo* a = found; a && sock == kInvalid; a = a->ai_next) {
        sock = ::socket(a->ai_family, a->ai_socktype, a->ai_protocol);
        if (sock == kInvalid)
            continue;
        const int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&yes),
                     sizeof(yes));
        if (::bind(sock, a->ai_addr, socklen_t(a->ai_addrlen)) != 0 ||
            ::listen(sock, SOMAXCONN) != 0) {
            closeSocket(sock);
            sock = kInvalid;
        }
    }
    ::freeaddrinfo(found);
    if (sock == kInvalid)
        return sock;
    setBlocking(sock, false);
    std::string ip;
    // The port is read back from the socket, so a request for port 0 reports the port actually
    // given; bound is 0 when that fails.
    addressOf(sock, false, ip, bound);
    return sock;
}

} // namespace Checkin::Sockets
