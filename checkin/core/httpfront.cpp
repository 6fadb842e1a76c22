// The one file that includes cpp-httplib: its declarations are heavy, and
// its compiled part comes from the system's library.
#include "checkin/core/httpfront.h"
#include "imaging/workgroup.h"

#include <httplib.h>

#include <QLoggingCategory>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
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
void closeSocket(socket_t s) {
    ::closesocket(s);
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
void closeSocket(socket_t s) {
    ::close(s);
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

// A connection's stream with a deadline: the request line and headers must
// come within the header time, then the body must keep the minimum pace;
// silence longer than the idle time ends it too. Reads are buffered (the
// request line is read a byte at a time).
class DeadlineStream final : public httplib::Stream {
public:
    DeadlineStream(socket_t sock, const HttpLimits& limits)
        : m_sock(sock), m_limits(limits), m_start(Clock::now()) {}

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
            return ssize_t(n);
        }
        const IoSize n = receive(m_sock, m_buf, sizeof(m_buf));
        if (n <= 0)
            return ssize_t(n);
        m_received += n;
        m_len = size_t(n);
        m_pos = std::min(size, m_len);
        std::memcpy(ptr, m_buf, m_pos);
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
    // How long the next read may wait: up to the idle time, and never past
    // the moment the client falls behind its pace.
    int readWaitMs() const {
        const qint64 paceMs = m_limits.minBytesPerSecond > 0
                                  ? m_received * 1000 / m_limits.minBytesPerSecond
                                  : qint64(24) * 3600 * 1000;
        const auto deadline = m_start + std::chrono::seconds(m_limits.headerSeconds) +
                              std::chrono::milliseconds(paceMs);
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
    bool m_timedOut = false;
};

// Whether the reply being written refused the request before its body was
// read; set on the serving thread.
thread_local bool t_refusedUnread = false;

// cpp-httplib's server with its connections served through DeadlineStream,
// one request per connection.
class DeadlineServer final : public httplib::Server {
public:
    explicit DeadlineServer(const HttpLimits& limits) : m_limits(limits) {}

private:
    bool process_and_close_socket(socket_t sock) override {
        DeadlineStream stream(sock, m_limits);
        bool closed = true;
        t_refusedUnread = false;
        const bool ok = process_request(stream, true, closed, nullptr);
        if (t_refusedUnread)
            stream.drain();
        if (stream.timedOut())
            qCInfo(lcHttp) << "a slow client was cut off";
        closeSocket(sock);
        return ok;
    }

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

} // namespace

struct HttpFront::Impl {
    explicit Impl(const HttpLimits& l) : limits(l), server(l) {}

    HttpLimits limits;
    DeadlineServer server;
    Gate gate;
    Imaging::WorkGroup loop{Imaging::ThreadBudget::Lane::Service, 1}; // the server's accept loop
    std::atomic<int> port{0};
    std::atomic<bool> listening{false};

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
};

HttpFront::HttpFront(const HttpLimits& limits) : d(std::make_unique<Impl>(limits)) {
    httplib::Server& s = d->server;
    const int threads = std::max(1, limits.threads);
    s.new_task_queue = [threads] { return new httplib::ThreadPool(size_t(threads)); };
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
    const std::string host = address.toStdString();
    int bound = 0;
    if (port == 0) {
        bound = d->server.bind_to_any_port(host);
    } else if (d->server.bind_to_port(host, port)) {
        bound = port;
    }
    if (bound <= 0) {
        if (error)
            *error = QStringLiteral("cannot listen on %1:%2").arg(address).arg(port);
        return false;
    }
    d->port = bound;
    d->listening = true;
    d->loop.start([this] { d->server.listen_after_bind(); });
    // stop() only reaches a server that has started running.
    while (!d->server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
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
    d->server.stop();
    d->loop.waitForDone();
    d->listening = false;
}

} // namespace Checkin
