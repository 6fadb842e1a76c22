#pragma once

#include <QByteArray>
#include <QString>

// The page phones open from the check-in code: name, photo (camera or
// album), a preview, and the answer. Everything that comes from data (the
// event's title, a registered name) is HTML-escaped.
namespace PhonePage {

struct State {
    QString title; // the draw screen's title
    QString token;
    qint64 maxPhotoBytes = 0; // a larger photo is refused before it is sent
    // Set when this phone has registered already and may not again.
    QString registeredName;
    qint64 registeredTpid = 0;
};

QByteArray Render(const State& state);

// A short page with one message, for requests that get no form.
QByteArray Message(const QString& text);

// Headers every page and answer carries: no caching, no referrer (the
// address holds the token), and only the page's own script and pictures.
inline constexpr const char* kSecurityPolicy =
    "default-src 'none'; img-src blob: data:; style-src 'unsafe-inline'; "
    "script-src 'unsafe-inline'; connect-src 'self'; form-action 'self'; base-uri 'none'; "
    "frame-ancestors 'none'";

} // namespace PhonePage
