/*
 * Makes, keeps and checks the event token: Generate draws random bits, Ensure keeps one token in
 * the settings store and replaces it when asked or when it is unusable, and Matches compares a
 * phone's token with it.
 */
#include "checkin/core/eventtoken.h"

#include "datastore/settingsstore.h"

#include <QByteArray>
#include <QRandomGenerator>

namespace EventToken {

QString Generate() {
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    const QByteArray bytes(reinterpret_cast<const char*>(words), sizeof(words));
    return QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString Ensure(DbSession& db, bool renew) {
    SettingsStore settings(db);
    QString token = renew ? QString() : settings.text(SettingKeys::kCheckinToken);
    // A renewal, and any stored text under 16 characters (the empty one included), gets a new
    // 22-character token that is written back before it is returned.
    if (token.size() < 16) {
        token = Generate();
        settings.setText(SettingKeys::kCheckinToken, token);
    }
    return token;
}

bool Matches(const QString& given, const QString& expected) {
    const QByteArray a = given.toUtf8();
    const QByteArray b = expected.toUtf8();
    if (b.isEmpty())
        return false;
    // Sizes that differ already make diff nonzero; the loop always runs over the expected token's
    // length, reading 0 past the end of the given one, so "ab" against "abc" fails on the size
    // alone.
    unsigned diff = unsigned(a.size() ^ b.size());
    for (int i = 0; i < b.size(); ++i)
        diff |= unsigned(uchar(i < a.size() ? a[i] : 0) ^ uchar(b[i]));
    return diff == 0;
}

} // namespace EventToken
