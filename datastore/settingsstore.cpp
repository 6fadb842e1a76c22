/*
 * Keeps the suite's own settings in vanteo_settings as one text value per key. The typed getters
 * read through text() and the typed setters write through setText(), storing flags as "Y"/"N",
 * numbers in decimal and sizes as "<width>x<height>".
 */
#include "datastore/settingsstore.h"

#include "datastore/dbsession.h"

namespace {
const QString kYes = QStringLiteral("Y");
const QString kNo = QStringLiteral("N");
} // namespace

QString SettingsStore::text(const QString& key, const QString& fallback) {
    Query q = statement(m_db);
    q.setSql(QStringLiteral("select value from vanteo_settings where key= :key "));
    q.setParam(QStringLiteral("key"), key);
    q.open();
    // Only a key with no row gives the fallback; a stored row is returned as it stands, even when
    // its value is empty.
    const QString value = q.isEmpty() ? fallback : q.textField(QStringLiteral("value"));
    q.close();
    return value;
}

bool SettingsStore::flag(const QString& key, bool fallback) {
    const QString v = text(key);
    return v == kYes ? true : v == kNo ? false : fallback;
}

qint64 SettingsStore::number(const QString& key, qint64 fallback) {
    bool ok = false;
    const qint64 v = text(key).toLongLong(&ok);
    return ok ? v : fallback;
}

QSize SettingsStore::size(const QString& key, const QSize& fallback) {
    // "640x480" splits into two parts and gives 640 by 480; "640x480x2" has three parts and
    // "0x480" fails the check below, so both read as the fallback.
    const QStringList parts = text(key).split(QLatin1Char('x'));
    if (parts.size() != 2)
        return fallback;
    bool okW = false;
    bool okH = false;
    const QSize stored(parts[0].trimmed().toInt(&okW), parts[1].trimmed().toInt(&okH));
    return okW && okH && stored.width() > 0 && stored.height() > 0 ? stored : fallback;
}

void SettingsStore::setText(const QString& key, const QString& value) {
    Query q = statement(m_db);
    // Because key is the primary key, "or replace" overwrites an existing key's row, so each key
    // keeps exactly one value.
    q.setSql(
        QStringLiteral("insert or replace into vanteo_settings(key,value) values(:key,:value)"));
    q.setParam(QStringLiteral("key"), key);
    q.setParam(QStringLiteral("value"), value);
    q.execSql();
}

void SettingsStore::setFlag(const QString& key, bool value) {
    setText(key, value ? kYes : kNo);
}

void SettingsStore::setNumber(const QString& key, qint64 value) {
    setText(key, QString::number(value));
}

void SettingsStore::setSize(const QString& key, const QSize& value) {
    setText(key, QStringLiteral("%1x%2").arg(value.width()).arg(value.height()));
}
