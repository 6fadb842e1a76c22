#pragma once

// Included by httpfront.cpp only, the one place that includes cpp-httplib.
#include "checkin/core/httpfront.h"
#include "checkin/core/socketcalls.h"

#include <httplib.h>

#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace Checkin {

using namespace Sockets;
using Clock = std::chrono::steady_clock;

// A connection's stream with deadlines, counted from when it is taken up: the
// request line and headers must come within the header time, then the body
// must keep the minimum pace, and all of it must come within the request
// time; silence longer than the idle time ends it too. Reads are buffered
// (the request line is read a byte at a time).
class DeadlineStream final : public httplib::Stream {
public:
    DeadlineStream(socket_t sock, const HttpLimits& limits, Clock::time_point start)
        : m_sock(sock), m_limits(limits), m_start(start) {}

    bool is_readable() const override {
        return m_pos < m_len || (readWaitMs() > 0 && pollOne(m_sock, POLLIN, readWaitMs()) > 0);
    }
    bool is_writable() const override {
        return pollOne(m_sock, POLLOUT, m_limits.idleSeconds * 1000) > 0;
    }

    ssize_t read(char* ptr, size_t size) override {
        if (m_pos < m_len) {
            const size_t n = std::min(size, m_len - m_pos);
            std::memcpy(ptr, m_buf + m_pos, n);
            m_pos += n;
            return ssize_t(n);
        }
        const int wait = readWaitMs();
        if (wait <= 0 || pollOne(m_sock, POLLIN, wait) <= 0) {
            m_timedOut = true;
            return -1;
        }
        if (size >= sizeof(m_buf)) {
            const IoSize n = receive(m_sock, ptr, size);
            m_received += std::max<qint64>(0, n);
            seeHeaderEnd(ptr, n);
            return ssize_t(n);
        }
        const IoSize n = receive(m_sock, m_buf, sizeof(m_buf));
        if (n <= 0)
            return ssize_t(n);
        m_received += n;
        m_len = size_t(n);
        m_pos = std::min(size, m_len);
        std::memcpy(ptr, m_buf, m_pos);
        seeHeaderEnd(m_buf, n);
        return ssize_t(m_pos);
    }

    ssize_t write(const char* ptr, size_t size) override {
        if (pollOne(m_sock, POLLOUT, m_limits.idleSeconds * 1000) <= 0)
            return -1;
        return ssize_t(transmit(m_sock, ptr, size));
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        addressOf(m_sock, true, ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        addressOf(m_sock, false, ip, port);
    }
    socket_t socket() const override { return m_sock; }

    bool timedOut() const { return m_timedOut; }

    // After a refusal the client may still be sending: read and drop a
    // little of it, so that it gets to read the reply before the close.
    void drain() {
        endWriting(m_sock);
        const auto until = Clock::now() + std::chrono::seconds(1);
        char sink[16384];
        qint64 dropped = 0;
        while (dropped < 4 * 1024 * 1024) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
            if (left.count() <= 0 || pollOne(m_sock, POLLIN, int(left.count())) <= 0)
                break;
            const IoSize n = receive(m_sock, sink, sizeof(sink));
            if (n <= 0)
                break;
            dropped += n;
        }
    }

private:
    // Follows the bytes received until the blank line that ends the headers.
    void seeHeaderEnd(const char* p, IoSize n) {
        for (IoSize i = 0; i < n && m_headerEnd < 4; ++i) {
            const bool cr = p[i] == '\r';
            if (cr && (m_headerEnd == 0 || m_headerEnd == 2))
                ++m_headerEnd;
            else if (p[i] == '\n' && (m_headerEnd == 1 || m_headerEnd == 3))
                ++m_headerEnd;
            else
                m_headerEnd = cr ? 1 : 0;
        }
    }

    // How long the next read may wait: up to the idle time, and never past
    // the header time (until the headers are in), the moment the client
    // falls behind its pace, or the request time.
    int readWaitMs() const {
        const qint64 paceMs = m_limits.minBytesPerSecond > 0
                                  ? m_received * 1000 / m_limits.minBytesPerSecond
                                  : qint64(24) * 3600 * 1000;
        auto deadline = m_start + std::chrono::seconds(m_limits.headerSeconds);
        if (m_headerEnd == 4)
            deadline = std::min(deadline + std::chrono::milliseconds(paceMs),
                                m_start + std::chrono::seconds(m_limits.requestSeconds));
        const qint64 left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        return int(std::clamp<qint64>(left, 0, qint64(m_limits.idleSeconds) * 1000));
    }

    socket_t m_sock;
    HttpLimits m_limits;
    Clock::time_point m_start;
    qint64 m_received = 0;
    char m_buf[4096];
    size_t m_pos = 0;
    size_t m_len = 0;
    int m_headerEnd = 0; // how much of "\r\n\r\n" was last seen; 4: the headers are in
    bool m_timedOut = false;
};

} // namespace Checkin
