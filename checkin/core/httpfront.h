#pragma once

#include <QByteArray>
#include <QHash>
#include <QPair>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>

namespace Checkin {

// One request as the handlers see it: everything but the body.
struct HttpRequest {
    QString method;
    QString path;
    QString remoteAddress;
    QHash<QString, QString> query;         // first value of each parameter
    QHash<QByteArray, QByteArray> headers; // names in lower case, first value
    qint64 contentLength = -1;             // -1: none given
    // The body's length is not plain: two different Content-Length headers,
    // a Content-Length with a Transfer-Encoding, or a coding other than
    // chunked. Such a request is refused: the two ends may read it differently.
    bool ambiguousBody = false;

    QByteArray header(const QByteArray& lowerCaseName) const {
        return headers.value(lowerCaseName);
    }
    QString cookie(const QString& name) const;
};

struct HttpReply {
    int status = 200;
    QByteArray contentType = "text/plain; charset=utf-8";
    QByteArray body;
    QVector<QPair<QByteArray, QByteArray>> headers;

    void addHeader(const QByteArray& name, const QByteArray& value) {
        headers.append(qMakePair(name, value));
    }
};

// Takes the parts of a multipart/form-data body as they arrive; returning
// false stops the reading.
class PartSink {
public:
    virtual ~PartSink() = default;
    virtual bool beginPart(const QString& name, const QString& fileName,
                           const QByteArray& contentType) = 0;
    virtual bool partData(const char* data, size_t size) = 0;
};

// The body of a POST, read while the handler runs.
class BodyReader {
public:
    virtual ~BodyReader() = default;
    virtual bool isMultipart() const = 0;
    // Streams the parts into sink. False when the sink stopped, the body was
    // malformed, or the client went away or fell behind the minimum pace.
    virtual bool readParts(PartSink& sink) = 0;
};

// What a connection may cost. A client is cut off when its request line and
// headers take longer than headerSeconds, when it is silent for idleSeconds,
// when its body falls behind minBytesPerSecond (counted after the header
// time), or when the whole request takes longer than requestSeconds, however
// the bytes trickle in: a slow client cannot hold a thread for long. One
// address has at most connectionsPerAddress connections open; more are
// answered 503 and closed as soon as they are accepted, so one guest cannot
// take every thread. Phones behind one NAT share an address: keep it well
// above what one venue's phones send at once, and below threads.
struct HttpLimits {
    int headerSeconds = 10;
    int idleSeconds = 10;
    qint64 minBytesPerSecond = 16 * 1024;
    int requestSeconds = 120;
    qint64 maxBodyBytes = 0;        // larger bodies are refused unread; the service sets it
    int threads = 32;               // connections served at once
    int connectionsPerAddress = 16; // 0: no cap
};

// The HTTP side of the check-in: a small server on one address and port,
// one request per connection. Its own loop accepts connections and counts
// them per address; threads of its own serve them, and handlers run there.
class HttpFront {
public:
    // Runs before anything else, before any body is read: a reply refuses.
    using Gate = std::function<std::optional<HttpReply>(const HttpRequest&)>;
    using GetHandler = std::function<HttpReply(const HttpRequest&)>;
    using PostHandler = std::function<HttpReply(const HttpRequest&, BodyReader&)>;

    explicit HttpFront(const HttpLimits& limits);
    ~HttpFront();
    HttpFront(const HttpFront&) = delete;
    HttpFront& operator=(const HttpFront&) = delete;

    void setGate(Gate gate);
    void onGet(const QString& path, GetHandler handler);
    void onPost(const QString& path, PostHandler handler);
    // The answer to a connection over its address's cap (before listen()).
    void setCrowdedReply(const HttpReply& reply);

    // Binds (port 0: any free port) and starts serving. False (and why) when
    // the address cannot be bound.
    bool listen(const QString& address, int port, QString* error = nullptr);
    int port() const;
    bool isListening() const;
    // Stops accepting, ends the reading of requests still arriving, and
    // waits for the answers being written.
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Checkin
