#pragma once

// The socket calls the check-in's HTTP front makes itself (its own accept
// loop and the deadline-keeping stream), the platform differences kept here.
#include <cstddef>
#include <string>

#ifdef _WIN32
#include <winsock2.h>
#else
#include <poll.h>
#include <sys/types.h>
#endif

namespace Checkin::Sockets {

#ifdef _WIN32
using Handle = SOCKET;
using IoSize = int;
inline constexpr Handle kInvalid = INVALID_SOCKET;
#else
using Handle = int;
using IoSize = ssize_t;
inline constexpr Handle kInvalid = -1;
#endif

// poll() on one socket, retried when a signal interrupts it.
int pollOne(Handle s, short events, int ms);
IoSize receive(Handle s, char* p, size_t n);
IoSize transmit(Handle s, const char* p, size_t n); // never raises SIGPIPE
void endWriting(Handle s);
void endReading(Handle s);
void closeSocket(Handle s);
void setBlocking(Handle s, bool blocking);
void setSendTimeout(Handle s, int seconds);
// The numeric address and port of the peer (or, with peer false, our end);
// empty and 0 when unknown.
void addressOf(Handle s, bool peer, std::string& ip, int& port);
// A listening socket on host:port (0: any free port) that does not block
// the accepting loop, with a backlog for a crowd arriving at once; kInvalid
// when it cannot be made. `bound` is the port it got.
Handle listenOn(const std::string& host, int port, int& bound);

} // namespace Checkin::Sockets
