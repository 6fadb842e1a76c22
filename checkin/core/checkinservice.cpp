/*
 * Answers the phone check-in requests. gate screens each request before its route: it rate-limits
 * per remote address and refuses uploads whose query token or announced size is wrong before their
 * body is read. page serves the phone form for the right token. registration streams a multipart
 * upload to a part file, then checks the token, the name and the picture, renames the photo after
 * its sniffed type and hands it to the Registrar. Upload answers are JSON and the others HTML, and
 * every reply carries the same caching, referrer, sniffing and content security headers. A cookie
 * identifies the phone across requests.
 */
#include "checkin/core/checkinservice.h"

#include "checkin/core/checkintexts.h"
#include "checkin/core/eventtoken.h"
#include "checkin/core/phonepage.h"
#include "checkin/core/registrar.h"
#include "checkin/core/uploadform.h"
#include "imaging/picturesniff.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QScopeGuard>

#include <algorithm>

using Checkin::BodyReader;
using Checkin::HttpReply;
using Checkin::HttpRequest;

namespace {

// Applied by json and html, so every reply built in this file carries these headers.
void secure(HttpReply& r) {
    r.addHeader("Cache-Control", "no-store");
    r.addHeader("Referrer-Policy", "no-referrer");
    r.addHeader("X-Content-Type-Options", "nosniff");
    r.addHeader("Content-Security-Policy", PhonePage::kSecurityPolicy);
}

HttpReply json(int status, const QJsonObject& body) {
    HttpReply r;
    r.status = status;
    r.contentType = "application/json; charset=utf-8";
    r.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    secure(r);
    return r;
}

// Errors are JSON objects with a single error field, the shape the upload answers use.
HttpReply error(int status, const QString& message) {
    return json(status, {{QStringLiteral("error"), message}});
}

HttpReply html(int status, const QByteArray& page) {
    HttpReply r;
    r.status = status;
    r.contentType = "text/html; charset=utf-8";
    r.body = page;
    secure(r);
    return r;
}

bool isPost(const HttpRequest& r) {
    return r.method == QLatin1String("POST");
}

} // namespace

CheckinService::CheckinService(Registrar& registrar, const QString& token, const QString& title,
                               const QString& workDir, const Options& options)
    : m_registrar(registrar), m_token(token), m_title(title), m_workDir(workDir),
      m_options(options),
      m_requests(options.requestBurst, std::chrono::milliseconds(options.requestRefillMs)),
      m_uploads(options.uploadBurst, std::chrono::milliseconds(options.uploadRefillMs)) {
}

bool CheckinService::tokenIsRight(const QString& token) const {
    return EventToken::Matches(token, m_token);
}

// Every request counts against the request limiter. An upload counts against the upload limiter
// only when the first one let it through. Refused uploads get JSON and refused page loads get
// HTML, both asking for a retry after 10 seconds.
std::optional<HttpReply> CheckinService::gate(const HttpRequest& r) {
    const bool upload = isPost(r) && r.path == QLatin1String("/register");
    if (!m_requests.allow(r.remoteAddress) || (upload && !m_uploads.allow(r.remoteAddress))) {
        HttpReply refusal = upload ? error(429, CheckinTexts::kTooOften)
                                   : html(429, PhonePage::Message(CheckinTexts::kTooOften));
        refusal.addHeader("Retry-After", "10");
        return refusal;
    }
    if (!upload)
        return std::nullopt;
    if (r.ambiguousBody)
        return error(400, CheckinTexts::kNotAForm); // nothing of it is read
    // A token in the query is checked only when present. When it is absent, the form's own token
    // field decides during registration.
    if (r.query.contains(QStringLiteral("t")) && !tokenIsRight(r.query.value(QStringLiteral("t"))))
        return error(403, CheckinTexts::kWrongToken);
    // The declared length is refused with 413 before any of the body is read.
    if (r.contentLength > HardBodyLimit(m_options.maxPhotoBytes))
        return error(413, CheckinTexts::tooLarge(m_options.maxPhotoBytes));
    return std::nullopt;
}

// A cookie value of 16 to 64 URL-safe characters is reused as it is. Otherwise a fresh one is
// generated and set on the given reply for 31536000 seconds (365 days), so the caller must carry
// that reply's headers over.
QString CheckinService::phoneOf(const HttpRequest& r, HttpReply& reply) const {
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z0-9_-]{16,64}$"));
    const QString known = r.cookie(QLatin1String(kPhoneCookie));
    if (valid.match(known).hasMatch())
        return known;
    const QString fresh = EventToken::Generate();
    reply.addHeader("Set-Cookie",
                    QStringLiteral("%1=%2; Path=/; Max-Age=31536000; HttpOnly; SameSite=Lax")
                        .arg(QLatin1String(kPhoneCookie), fresh)
                        .toLatin1());
    return fresh;
}

HttpReply CheckinService::page(const HttpRequest& r) {
    if (!tokenIsRight(r.query.value(QStringLiteral("t"))))
        return html(403, PhonePage::Message(CheckinTexts::kWrongToken));
    PhonePage::State state;
    state.title = m_title;
    state.token = m_token;
    state.maxPhotoBytes = m_options.maxPhotoBytes;
    HttpReply reply;
    const QString phone = phoneOf(r, reply);
    // A phone that has already registered sees its earlier name. Its number is shown only when
    // that arrival has a nonzero iid.
    const Arrival earlier = m_registrar.blockingArrival(phone);
    state.registeredName = earlier.xm;
    state.registeredTpid = earlier.iid != 0 ? earlier.tpid : 0;
    HttpReply page = html(200, PhonePage::Render(state));
    // Carries over the Set-Cookie header that phoneOf may have added.
    page.headers += reply.headers;
    return page;
}

HttpReply CheckinService::notFound(const HttpRequest&) {
    return html(404, PhonePage::Message(CheckinTexts::kNotFound));
}

HttpReply CheckinService::crowded() {
    HttpReply r = error(503, CheckinTexts::kBusy);
    r.addHeader("Retry-After", "2");
    return r;
}

// Drops the Arabic letter mark, the left-to-right and right-to-left marks, the embeddings and
// overrides, and the isolates. For example, U+202E followed by "abc" becomes "abc".
QString CheckinService::cleanedName(const QString& name) {
    // Direction controls turn a name around on the screen (or hide it): they go.
    QString cleaned;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        const bool direction = u == 0x061C || u == 0x200E || u == 0x200F ||
                               (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
        if (!direction)
            cleaned += c;
    }
    return cleaned;
}

QString CheckinService::nameProblem(const QByteArray& bytes) const {
    const QString name = QString::fromUtf8(bytes);
    // Invalid UTF-8 does not survive the round trip: a lone 0xFF byte decodes to U+FFFD, which
    // encodes back to three other bytes.
    if (name.toUtf8() != bytes)
        return CheckinTexts::kNameUnreadable;
    if (name.trimmed().isEmpty())
        return CheckinTexts::kNoName;
    // Something must show on the stage: not only spaces, zero-width marks
    // and direction controls.
    const QString cleaned = cleanedName(name);
    const bool visible = std::any_of(cleaned.begin(), cleaned.end(), [](QChar c) {
        return !c.isSpace() && c.category() != QChar::Other_Format;
    });
    if (!visible)
        return CheckinTexts::kNameInvisible;
    // The length is counted in code points of the uncleaned name, so an emoji stored as a
    // surrogate pair counts as one character.
    if (name.toUcs4().size() > m_options.maxNameChars)
        return CheckinTexts::kNameTooLong.arg(m_options.maxNameChars);
    for (const QChar c : name) {
        // Control characters such as a tab or a newline make the name unreadable, even after it
        // passed the visibility check.
        if (c.category() == QChar::Other_Control)
            return CheckinTexts::kNameUnreadable;
    }
    return {};
}

HttpReply CheckinService::registration(const HttpRequest& r, BodyReader& body) {
    if (!body.isMultipart())
        return error(400, CheckinTexts::kNotAForm);
    // The serial gives each upload its own part file and photo name in the work folder.
    const qint64 serial = ++m_serial;
    const QString upload = QDir(m_workDir).filePath(QStringLiteral("upload-%1.part").arg(serial));
    UploadForm form(upload, m_options.maxPhotoBytes,
                    [this](const QString& token) { return tokenIsRight(token); });
    // finish runs only when every part was read; a partial read goes straight to the problem
    // checks.
    const bool read = body.readParts(form);
    if (read)
        form.finish();
    // The form's own problems are answered before a failed read. An upload stopped for size
    // therefore gets 413 rather than 400.
    switch (form.problem()) {
    case UploadForm::Problem::WrongToken:
        return error(403, CheckinTexts::kWrongToken);
    case UploadForm::Problem::TooLarge:
        return error(413, CheckinTexts::tooLarge(m_options.maxPhotoBytes));
    case UploadForm::Problem::TooMuchText:
        return error(422, CheckinTexts::kNameTooLong.arg(m_options.maxNameChars));
    case UploadForm::Problem::CannotWrite:
        return error(500, CheckinTexts::kFailed);
    case UploadForm::Problem::None:
        break;
    }
    if (!read)
        return error(400, CheckinTexts::kNotAForm);
    // The form must carry a token; a wrong one was already flagged by the form through the
    // callback.
    if (!form.hasToken())
        return error(403, CheckinTexts::kWrongToken);
    const QString problem = nameProblem(form.name());
    if (!problem.isEmpty())
        return error(422, problem);
    if (!form.hasPhoto())
        return error(422, CheckinTexts::kNoPhoto);
    // The type comes from the photo's first bytes, whatever the phone named the file.
    const QString extension = PictureSniff::Extension(form.photoHead());
    if (extension.isEmpty())
        return error(422, CheckinTexts::kNotAPicture);

    // The picture readers go by the extension: the file gets the one its bytes announce.
    const QString photo =
        QDir(m_workDir).filePath(QStringLiteral("photo-%1").arg(serial) + extension);
    if (!QFile::rename(form.photoFile(), photo))
        return error(500, CheckinTexts::kFailed);
    form.release();
    // The renamed photo is deleted on every return from here on, whatever the registrar answered.
    const auto removePhoto = qScopeGuard([&photo] { QFile::remove(photo); });

    HttpReply cookie;
    Registration reg;
    // The checks ran on the raw name, but the cleaned one is stored.
    reg.name = cleanedName(QString::fromUtf8(form.name()));
    reg.phone = phoneOf(r, cookie);
    reg.address = r.remoteAddress;
    reg.photoFile = photo;
    const RegistrationResult result = m_registrar.registerUpload(reg);
    HttpReply reply;
    using Status = RegistrationResult::Status;
    switch (result.status) {
    case Status::Stored:
        // A stored arrival answers 201 with its number and name, and onArrival then runs on this
        // serving thread.
        reply = json(201, {{QStringLiteral("tpid"), result.arrival.tpid},
                           {QStringLiteral("name"), result.arrival.xm}});
        if (onArrival)
            onArrival(result.arrival);
        break;
    case Status::AlreadyRegistered:
        // A repeat answers 409 and includes the number the phone already holds.
        reply = json(
            409, {{QStringLiteral("error"), CheckinTexts::kAlreadyHere.arg(result.arrival.tpid)},
                  {QStringLiteral("tpid"), result.arrival.tpid}});
        break;
    case Status::NotAPicture:
        reply = error(422, CheckinTexts::kNotAPicture);
        break;
    case Status::TooManyPixels:
        reply = error(422, CheckinTexts::kTooManyPixels);
        break;
    case Status::Busy:
        reply = error(503, CheckinTexts::kBusy);
        reply.addHeader("Retry-After", "5");
        break;
    case Status::Failed:
        reply = error(500, CheckinTexts::kFailed);
        break;
    }
    // Every outcome keeps the phone cookie, so a phone that registered for the first time is
    // recognised afterwards.
    reply.headers += cookie.headers;
    return reply;
}
