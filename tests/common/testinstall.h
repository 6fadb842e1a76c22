#pragma once

#include "datastore/dbsession.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

// A throw-away installation folder with a fresh lottery database, opened
// through a data module. The folder name has a space, Chinese characters and
// a quote in it, so every test also covers awkward paths.
class TestInstall {
public:
    TestInstall();
    bool isValid() const { return m_ok; }
    const QString& dir() const { return m_dir; } // with trailing separator
    QString dbFile() const;
    DbSession& db() { return *m_db; }

    // Reopens the data module (as a second program would).
    std::unique_ptr<DbSession> openAnother() const;

    // Convenience writes for fixtures.
    void exec(const QString& sql);
    qint64 scalar(const QString& sql);
    void addPhotos(int count, const QString& zjbz = QStringLiteral("N"));
    void addPrize(const QString& mc, int rs, const QString& zxnr = QString());

private:
    QTemporaryDir m_tmp;
    QString m_dir;
    std::unique_ptr<DbSession> m_db;
    bool m_ok = false;
};
