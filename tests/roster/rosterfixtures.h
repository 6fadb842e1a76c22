#pragma once

#include "datastore/dbsession.h"
#include "datastore/query.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QString>

// Small pictures and roster reads shared by the roster tests.
namespace RosterFixtures {

// A picture with its left half in `left` and its right half in `right`, so a
// turn or a flip shows in the pixels.
inline QImage halves(const QSize& size, const QColor& left, const QColor& right) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(right);
    QPainter p(&image);
    p.fillRect(0, 0, size.width() / 2, size.height(), left);
    return image;
}

inline bool writePicture(const QString& path, const QSize& size, const QColor& left = Qt::red,
                         const QColor& right = Qt::blue, const char* format = nullptr) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    return halves(size, left, right).save(path, format, 95);
}

inline bool writeBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A GIF whose header claims 65000 x 65000 pixels: a decompression bomb as far
// as any reader that trusts the header is concerned.
inline QByteArray bombGif() {
    QByteArray b("GIF89a");
    auto le16 = [&b](int v) {
        b.append(char(v & 0xff));
        b.append(char((v >> 8) & 0xff));
    };
    le16(65000);
    le16(65000);
    b.append(char(0x80)).append(char(0)).append(char(0)); // 2-colour table
    b.append(QByteArray::fromHex("000000ffffff"));
    b.append(char(0x2c));
    le16(0);
    le16(0);
    le16(65000);
    le16(65000);
    b.append(char(0));
    b.append(char(2)).append(char(2)).append(QByteArray::fromHex("4c01")).append(char(0));
    b.append(char(0x3b));
    return b;
}

struct Row {
    qint64 iid;
    qint64 tpid;
    QString xm;
    QString pzpath;
    QString pdxm;
};

inline QVector<Row> rows(DbSession& db) {
    QVector<Row> list;
    Query q = statement(db);
    q.setSql(QStringLiteral("select * from pztpb order by iid"));
    q.open();
    for (q.first(); !q.eof(); q.next())
        list.push_back({q.intField(QStringLiteral("iid")), q.intField(QStringLiteral("tpid")),
                        q.textField(QStringLiteral("xm")), q.textField(QStringLiteral("pzpath")),
                        q.textField(QStringLiteral("pdxm"))});
    q.close();
    return list;
}

inline QStringList names(DbSession& db) {
    QStringList list;
    for (const Row& r : rows(db))
        list << r.xm;
    return list;
}

inline QVector<qint64> numbers(DbSession& db) {
    QVector<qint64> list;
    for (const Row& r : rows(db))
        list << r.tpid;
    return list;
}

inline QVector<qint64> oneToN(int n) {
    QVector<qint64> v;
    for (int i = 1; i <= n; ++i)
        v << i;
    return v;
}

} // namespace RosterFixtures
