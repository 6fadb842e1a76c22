#pragma once

#include "checkin/core/httpfront.h"
#include "checkin/core/ratelimiter.h"

#include <QString>

#include <atomic>
#include <functional>
#include <optional>

struct Arrival;
class Registrar;

// What the check-in answers, request by request (the HTTP side is
// HttpFront's): the phone page for GET /?t=TOKEN and registrations for
// POST /register (multipart: t, name, photo) with 201 {"tpid": n, "name"}
// or 403 (token), 409 (this phone is in already), 413 (too large),
// 422 (name or picture), 429 (too often), 503 (database busy), each with a
// Chinese {"error"}. Thread-safe.
class CheckinService {
public:
    struct Options {
        // The largest photo taken; the page, the answers and the server's
        // body limit (HardBodyLimit) all follow it.
        qint64 maxPhotoBytes = 20 * 1024 * 1024;
        int maxNameChars = 40;
        int uploadBurst = 10;      // registrations an address may send at once...
        int uploadRefillMs = 6000; // ...and one more each this often
        int requestBurst = 120;
        int requestRefillMs = 100;
    };

    CheckinService(Registrar& registrar, const QString& token, const QString& title,
                   const QString& workDir, const Options& options);

    std::optional<Checkin::HttpReply> gate(const Checkin::HttpRequest& request);
    Checkin::HttpReply page(const Checkin::HttpRequest& request);
    Checkin::HttpReply registration(const Checkin::HttpRequest& request, Checkin::BodyReader& body);
    Checkin::HttpReply notFound(const Checkin::HttpRequest& request);
    // The answer to a connection over its address's cap.
    static Checkin::HttpReply crowded();

    // Called on a serving thread for every participant stored.
    std::function<void(const Arrival&)> onArrival;

    static constexpr const char* kPhoneCookie = "vanteo_phone";
    // A name as stored: without the controls that turn text around.
    static QString cleanedName(const QString& name);
    static constexpr qint64 kFormOverhead = 64 * 1024; // name, token and boundaries
    // Bodies larger than this are refused unread. A photo between its limit
    // and twice that is read and dropped, so the phone hears why.
    static qint64 HardBodyLimit(qint64 maxPhotoBytes) { return 2 * maxPhotoBytes + kFormOverhead; }

private:
    // The phone's cookie, or a new one (and the header that sets it).
    QString phoneOf(const Checkin::HttpRequest& request, Checkin::HttpReply& reply) const;
    bool tokenIsRight(const QString& token) const;
    QString nameProblem(const QByteArray& bytes) const;

    Registrar& m_registrar;
    QString m_token;
    QString m_title;
    QString m_workDir;
    Options m_options;
    RateLimiter m_requests;
    RateLimiter m_uploads;
    std::atomic<qint64> m_serial{0};
};
