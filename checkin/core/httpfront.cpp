// The one file that includes cpp-httplib: its declarations are heavy, and
// its compiled part comes from the system's library.
#include "checkin/core/httpfront.h"
#include "imaging/workgroup.h"

#include <httplib.h>

#include <QHash>
#include <QLoggingCategory>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>
#endif

Q_LOGGING_CATEGORY(lcHttp, "vanteo.checkin.http", QtWarningMsg)

namespace Checkin {

QString HttpRequest::cookie(const QString& name) const {
    const QString all = QString::fromLatin1(header("cookie"));
    for (const QString& pair : all.split(QLatin1Char(';'))) {
        const int eq = pair.indexOf(QLatin1Char('='));
        if (eq > 0 && pair.left(eq).trimmed() == name)
            return pair.mid(eq + 1).trimmed();
    }
    return {};
}

namespace {

using Clock = std::chrono::steady_clock;

// ---- the socket calls: the platform-specific part ----
#ifdef _WIN32
using IoSize = int;
int pollOne(socket_t s, short events, int ms) {
    WSAPOLLFD p{s, events, 0};
    return WSAPoll(&p, 1, ms);
}
IoSize receive(socket_t s, char* p, size_t n) {
    return ::recv(s, p, int(std::min<size_t>(n, INT_MAX)), 0);
}
IoSize transmit(socket_t s, const char* p, size_t n) {
    return ::send(s, p, int(std::min<size_t>(n, INT_MAX)), 0);
}
void endWriting(socket_t s) {
    ::shutdown(s, SD_SEND);
}
void endReading(socket_t s) {
    ::shutdown(s, SD_RECEIVE);
}
void closeSocket(socket_t s) {
    ::closesocket(s);
}
void setBlocking(socket_t s, bool blocking) {
    u_long nonBlocking = blocking ? 0 : 1;
    ::ioctlsocket(s, FIONBIO, &nonBlocking);
}
void setSendTimeout(socket_t s, int seconds) {
    const DWORD ms = DWORD(seconds) * 1000;
    ::setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&ms), sizeof(ms));
}
#else
using IoSize = ssize_t;
int pollOne(socket_t s, short events, int ms) {
    pollfd p{s, events, 0};
    int r;
    do {
        r = ::poll(&p, 1, ms);
    } while (r < 0 && errno == EINTR);
    return r;
}
IoSize receive(socket_t s, char* p, size_t n) {
    IoSize r;
    do {
        r = ::recv(s, p, n, 0);
    } while (r < 0 && errno == EINTR);
    return r;
}
IoSize transmit(socket_t s, const char* p, size_t n) {
    IoSize r;
    do {
        r = ::send(s, p, n, MSG_NOSIGNAL);
    } while (r < 0 && errno == EINTR);
    return r;
}
void endWriting(socket_t s) {
    ::shutdown(s, SHUT_WR);
}
void endReading(socket_t s) {
    ::shutdown(s, SHUT_RD);
}
void closeSocket(socket_t s) {
    ::close(s);
}
void setBlocking(socket_t s, bool blocking) {
    const int flags = ::fcntl(s, F_GETFL, 0);
    ::fcntl(s, F_SETFL, blocking ? flags & ~O_NONBLOCK : flags | O_NONBLOCK);
    ::fcntl(s, F_SETFD, FD_CLOEXEC);
}
void setSendTimeout(socket_t s, int seconds) {
    timeval tv{seconds, 0};
    ::setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof(tv));
}
#endif

void addressOf(socket_t s, bool peer, std::string& ip, int& port) {
    sockaddr_storage addr{};
    socklen_t len = sizeof(addr);
    const int r = peer ? ::getpeername(s, reinterpret_cast<sockaddr*>(&addr), &len)
                       : ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    char host[NI_MAXHOST] = {0};
    char serv[NI_MAXSERV] = {0};
    if (r != 0 || ::getnameinfo(reinterpret_cast<sockaddr*>(&addr), len, host, sizeof(host), serv,
                                sizeof(serv), NI_NUMERICHOST | NI_NUMERICSERV) != 0) {
        ip.clear();
        port = 0;
        return;
    }
    ip = host;
    port = std::atoi(serv);
}

// A listening socket on host:port (0: any free port) that does not block
// the accepting loop, with a backlog for a crowd arriving at once.
socket_t listenOn(const std::string& host, int port, int& bound) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (::getaddrinfo(host.empty() ? nullptr : host.c_str(), service.c_str(), &hints, &found) != 0)
        return INVALID_SOCKET;
    socket_t sock = INVALID_SOCKET;
    for (addrinfo* a = found; a && sock == INVALID_SOCKET; a = a->ai_next) {
        sock = ::socket(a->ai_family, a->ai_socktype, a->ai_protocol);
        if (sock == INVALID_SOCKET)
            continue;
        const int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&yes),
                     sizeof(yes));
        if (::bind(sock, a->ai_addr, socklen_t(a->ai_addrlen)) != 0 ||
            ::listen(sock, SOMAXCONN) != 0) {
            closeSocket(sock);
            sock = INVALID_SOCKET;
        }
    }
    ::freeaddrinfo(found);
    if (sock == INVALID_SOCKET)
        return sock;
    setBlocking(sock, false);
    std::string ip;
    addressOf(sock, false, ip, bound);
    return sock;
}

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

// Whether the reply being written refused the request before its body was
// read; set on the serving thread.
thread_local bool t_refusedUnread = false;

// cpp-httplib's request handling on connections HttpFront accepted, served
// through DeadlineStream, one request per connection.
class DeadlineServer final : public httplib::Server {
public:
    explicit DeadlineServer(const HttpLimits& limits) : m_limits(limits) {}

    // Serves one request on sock; the caller closes it.
    bool serve(socket_t sock, Clock::time_point start) {
        DeadlineStream stream(sock, m_limits, start);
        bool closed = true;
        t_refusedUnread = false;
        const bool ok = process_request(stream, true, closed, nullptr);
        if (t_refusedUnread)
            stream.drain();
        if (stream.timedOut())
            qCInfo(lcHttp) << "a slow client was cut off";
        return ok;
    }

private:
    HttpLimits m_limits;
};

HttpRequest requestOf(const httplib::Request& r) {
    HttpRequest q;
    q.method = QString::fromStdString(r.method);
    q.path = QString::fromStdString(r.path);
    q.remoteAddress = QString::fromStdString(r.remote_addr);
    for (const auto& [key, value] : r.params) {
        const QString k = QString::fromStdString(key);
        if (!q.query.contains(k))
            q.query.insert(k, QString::fromStdString(value));
    }
    for (const auto& [key, value] : r.headers) {
        const QByteArray k = QByteArray::fromStdString(key).toLower();
        if (!q.headers.contains(k))
            q.headers.insert(k, QByteArray::fromStdString(value));
    }
    bool ok = false;
    const qint64 length = q.header("content-length").trimmed().toLongLong(&ok);
    q.contentLength = ok ? length : -1;
    QSet<QByteArray> lengths;
    bool coded = false, unknownCoding = false;
    for (const auto& [key, value] : r.headers) {
        const QByteArray k = QByteArray::fromStdString(key).toLower();
        const QByteArray v = QByteArray::fromStdString(value).trimmed().toLower();
        if (k == "content-length")
            lengths.insert(v);
        if (k == "transfer-encoding") {
            coded = true;
            unknownCoding = unknownCoding || v != "chunked";
        }
    }
    q.ambiguousBody = lengths.size() > 1 || (coded && !lengths.isEmpty()) || unknownCoding;
    return q;
}

void apply(const HttpReply& reply, httplib::Response& res) {
    res.status = reply.status;
    for (const auto& [name, value] : reply.headers)
        res.set_header(name.toStdString(), value.toStdString());
    res.set_content(reply.body.toStdString(), reply.contentType.toStdString());
}

class MultipartBody final : public BodyReader {
public:
    MultipartBody(const httplib::Request& req, const httplib::ContentReader& reader)
        : m_req(req), m_reader(reader) {}

    bool isMultipart() const override { return m_req.is_multipart_form_data(); }

    // Whether the whole body was read.
    bool complete() const { return m_complete; }

    bool readParts(PartSink& sink) override {
        if (!isMultipart() || m_read)
            return false;
        m_read = true;
        m_complete = m_reader(
            [&sink](const httplib::MultipartFormData& part) {
                return sink.beginPart(QString::fromStdString(part.name),
                                      QString::fromStdString(part.filename),
                                      QByteArray::fromStdString(part.content_type));
            },
            [&sink](const char* data, size_t size) { return sink.partData(data, size); });
        return m_complete;
    }

private:
    const httplib::Request& m_req;
    const httplib::ContentReader& m_reader;
    bool m_read = false;
    bool m_complete = false;
};

// The answer bytes of a reply sent without a request read.
QByteArray rawReply(const HttpReply& reply) {
    QByteArray raw = "HTTP/1.1 " + QByteArray::number(reply.status) +
                     (reply.status == 503 ? " Service Unavailable" : " Refused") +
                     "\r\nContent-Type: " + reply.contentType +
                     "\r\nContent-Length: " + QByteArray::number(reply.body.size()) +
                     "\r\nConnection: close\r\n";
    for (const auto& [name, value] : reply.headers)
        raw += name + ": " + value + "\r\n";
    return raw + "\r\n" + reply.body;
}

} // namespace

struct HttpFront::Impl {
    explicit Impl(const HttpLimits& l) : limits(l), server(l) {}

    HttpLimits limits;
    DeadlineServer server;
    Gate gate;
    QByteArray crowded = rawReply({503, "text/plain; charset=utf-8", "busy\n", {}});
    Imaging::WorkGroup loop{Imaging::ThreadBudget::Lane::Service, 1}; // accepts connections
    std::unique_ptr<httplib::ThreadPool> workers;                     // serves them
    socket_t listener = INVALID_SOCKET;
    std::atomic<int> port{0};
    std::atomic<bool> listening{false};
    std::atomic<bool> stopping{false};

    std::mutex mutex;
    QHash<QString, int> perAddress; // open connections by client address
    QSet<socket_t> open;            // the connections accepted and not closed yet
    int turnedAway = 0;             // over the cap (counted on the accepting thread)

    // The gate's reply, if it refuses.
    bool refused(const httplib::Request& req, httplib::Response& res) {
        if (!gate)
            return false;
        const std::optional<HttpReply> reply = gate(requestOf(req));
        if (!reply)
            return false;
        apply(*reply, res);
        t_refusedUnread = true;
        return true;
    }

    void acceptLoop() {
        while (!stopping) {
            if (pollOne(listener, POLLIN, 200) <= 0)
                continue;
            const socket_t sock = ::accept(listener, nullptr, nullptr);
            if (sock == INVALID_SOCKET) {
                // Out of descriptors, or the client left before it was taken.
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                continue;
            }
            admit(sock);
        }
    }

    // Hands the connection to a thread, or turns it away at once when its
    // address has its share open already.
    void admit(socket_t sock) {
        std::string ip;
        int peerPort = 0;
        addressOf(sock, true, ip, peerPort);
        const QString address = QString::fromStdString(ip);
        {
            std::lock_guard<std::mutex> lock(mutex);
            const int already = perAddress.value(address);
            if (limits.connectionsPerAddress > 0 && already >= limits.connectionsPerAddress) {
                turnAway(sock);
                return;
            }
            perAddress.insert(address, already + 1);
            open.insert(sock);
        }
        setBlocking(sock, true);
        setSendTimeout(sock, limits.idleSeconds);
        workers->enqueue([this, sock, address] {
            // The times count from here: a wait for a free thread is not the client's.
            server.serve(sock, Clock::now());
            std::lock_guard<std::mutex> lock(mutex);
            open.remove(sock);
            if (--perAddress[address] <= 0)
                perAddress.remove(address);
            closeSocket(sock); // under the lock: stop() never meets a reused number
        });
    }

    // Answers 503 without waiting for anything. What the client has sent so
    // far is dropped first, so the close does not reset the connection
    // before the client reads the answer.
    void turnAway(socket_t sock) {
        if (++turnedAway % 100 == 1)
            qCInfo(lcHttp) << "connections over an address's cap turned away:" << turnedAway;
        setBlocking(sock, false);
        char sink[4096];
        for (int i = 0; i < 16 && receive(sock, sink, sizeof(sink)) > 0; ++i) {
        }
        transmit(sock, crowded.constData(), size_t(crowded.size()));
        endWriting(sock);
        closeSocket(sock);
    }
};

HttpFront::HttpFront(const HttpLimits& limits) : d(std::make_unique<Impl>(limits)) {
    httplib::Server& s = d->server;
    s.set_payload_max_length(size_t(limits.maxBodyBytes));
    s.set_read_timeout(limits.idleSeconds, 0);
    s.set_write_timeout(limits.idleSeconds, 0);
    s.set_keep_alive_max_count(1);
    s.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        return d->refused(req, res) ? httplib::Server::HandlerResponse::Handled
                                    : httplib::Server::HandlerResponse::Unhandled;
    });
    // A client that waits for "100 Continue" hears the refusal instead.
    s.set_expect_100_continue_handler([this](const httplib::Request& req, httplib::Response& res) {
        return d->refused(req, res) ? res.status : 100;
    });
    s.set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
            if (!res.body.empty())
                return httplib::Server::HandlerResponse::Unhandled;
            res.set_content(QStringLiteral("{\"error\":\"%1\"}").arg(res.status).toStdString(),
                            "application/json; charset=utf-8");
            return httplib::Server::HandlerResponse::Handled;
        }));
    s.set_exception_handler(
        [](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
            res.status = 500;
            res.set_content("{\"error\":\"500\"}", "application/json; charset=utf-8");
        });
}

HttpFront::~HttpFront() {
    stop();
}

void HttpFront::setGate(Gate gate) {
    d->gate = std::move(gate);
}

void HttpFront::setCrowdedReply(const HttpReply& reply) {
    d->crowded = rawReply(reply);
}

void HttpFront::onGet(const QString& path, GetHandler handler) {
    d->server.Get(path.toStdString(),
                  [handler](const httplib::Request& req, httplib::Response& res) {
                      apply(handler(requestOf(req)), res);
                  });
}

void HttpFront::onPost(const QString& path, PostHandler handler) {
    d->server.Post(path.toStdString(),
                   [handler](const httplib::Request& req, httplib::Response& res,
                             const httplib::ContentReader& reader) {
                       MultipartBody body(req, reader);
                       apply(handler(requestOf(req), body), res);
                       if (!body.complete())
                           t_refusedUnread = true; // answered before the body was read
                   });
}

bool HttpFront::listen(const QString& address, int port, QString* error) {
    if (d->listening)
        return true;
    int bound = 0;
    d->listener = listenOn(address.toStdString(), port, bound);
    if (d->listener == INVALID_SOCKET || bound <= 0) {
        if (d->listener != INVALID_SOCKET)
            closeSocket(d->listener);
        d->listener = INVALID_SOCKET;
        if (error)
            *error = QStringLiteral("cannot listen on %1:%2").arg(address).arg(port);
        return false;
    }
    d->port = bound;
    d->stopping = false;
    d->workers = std::make_unique<httplib::ThreadPool>(size_t(std::max(1, d->limits.threads)));
    d->listening = true;
    d->loop.start([this] { d->acceptLoop(); });
    return true;
}

int HttpFront::port() const {
    return d->port;
}

bool HttpFront::isListening() const {
    return d->listening;
}

void HttpFront::stop() {
    if (!d->listening)
        return;
    d->stopping = true;
    d->loop.waitForDone();
    closeSocket(d->listener);
    d->listener = INVALID_SOCKET;
    {
        // A request still arriving ends now; an answer being written is finished.
        std::lock_guard<std::mutex> lock(d->mutex);
        for (const socket_t sock : std::as_const(d->open))
            endReading(sock);
    }
    d->workers->shutdown();
    d->workers.reset();
    d->listening = false;
}

} // namespace Checkin
