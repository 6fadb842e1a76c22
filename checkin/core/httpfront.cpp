// The one file that includes cpp-httplib (here and through deadlinestream.h):
// its declarations are heavy, and its compiled part comes from the system's
// library. The socket calls of our own are in socketcalls.cpp.
#include "checkin/core/httpfront.h"
#include "checkin/core/deadlinestream.h"
#include "imaging/workgroup.h"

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
