#pragma once

// Installations with a real roster (JPEG photo files), prizes and draws made
// through the draw engine, for the draw log's tests.
#include "datastore/drawlogstore.h"
#include "datastore/prizestore.h"
#include "datastore/rosterstore.h"
#include "datastore/transaction.h"
#include "drawscreen/core/drawengine.h"
#include "installpaths/paths.h"
#include "tests/common/photofiles.h"
#include "tests/common/testinstall.h"

#include <QDate>
#include <QImage>
#include <QtTest>

namespace LogFixtures {

inline QString photoPath(const TestInstall& inst, qint64 n) {
    return Paths::workFile(inst.dir(), "photo", QStringLiteral("%1.jpg").arg(n));
}

inline QString nameOf(qint64 n) {
    return QStringLiteral("员工%1").arg(n);
}

// `photos` participants named 员工1.., each with a photo file of its own
// colour, and the prizes in drawing order.
inline void prepare(TestInstall& inst, int photos, const QVector<PrizeDef>& prizes) {
    QVERIFY(WritePhotoFiles(inst, photos, QSize(240, 320)));
    Transaction tx(inst.db());
    RosterStore roster(inst.db());
    for (int n = 1; n <= photos; ++n)
        roster.insertImported({photoPath(inst, n), nameOf(n), QDate(2026, 12, 1)}, n);
    PrizeStore(inst.db()).rewrite(prizes);
    tx.commit();
}

// `count` complete draws (start, one rolling step, stop) on `db`.
inline QVector<PhotoRef> draw(DbSession& db, int count) {
    DrawEngine engine(db);
    engine.setHighestPhotoNo(RosterStore(db).highestNumber());
    QVector<PhotoRef> winners;
    for (int i = 0; i < count; ++i) {
        if (engine.press().outcome != DrawEngine::Outcome::Started)
            return winners;
        engine.PickRollingPhoto();
        const DrawEngine::PressResult r = engine.press();
        if (r.outcome != DrawEngine::Outcome::Recorded)
            return winners;
        winners << r.winner;
    }
    return winners;
}

inline QVector<DrawLogEntry> entries(DbSession& db) {
    return DrawLogStore(db).entries();
}

inline QStringList events(DbSession& db) {
    QStringList list;
    for (const DrawLogEntry& e : entries(db))
        list << e.event;
    return list;
}

// What anyone editing the file by hand would do: the triggers that keep the
// entries go first.
inline void tamper(TestInstall& inst, const QString& sql) {
    inst.exec(QStringLiteral("drop trigger if exists vanteo_drawlog_kept_update"));
    inst.exec(QStringLiteral("drop trigger if exists vanteo_drawlog_kept_delete"));
    inst.exec(sql);
}

// What a careful forger does after editing: the triggers come back as they were.
inline void restoreGuards(TestInstall& inst) {
    inst.exec(QStringLiteral(
        "create trigger vanteo_drawlog_kept_update before update on vanteo_drawlog begin select "
        "raise(abort, 'draw log entries are never changed'); end"));
    inst.exec(QStringLiteral(
        "create trigger vanteo_drawlog_kept_delete before delete on vanteo_drawlog begin select "
        "raise(abort, 'draw log entries are never deleted'); end"));
}

// Writes an entry as given, hash and all.
inline void insertEntry(TestInstall& inst, const DrawLogEntry& e) {
    Query q = statement(inst.db());
    q.setSql(QStringLiteral(
        "insert into vanteo_drawlog(seq,at,event,prize,tpid,name,eligible,eligible_sha256,"
        "detail,program,prev,hash) values(:seq,:at,:event,:prize,:tpid,:name,:eligible,"
        ":sha,:detail,:program,:prev,:hash)"));
    q.setParam("seq", e.seq);
    q.setParam("at", e.at);
    q.setParam("event", e.event);
    q.setParam("prize", e.prize);
    q.setParam("tpid", e.tpid);
    q.setParam("name", e.name);
    q.setParam("eligible", e.eligible);
    q.setParam("sha", e.eligibleSha256);
    q.setParam("detail", e.detail);
    q.setParam("program", e.program);
    q.setParam("prev", e.prev);
    q.setParam("hash", e.hash);
    q.execSql();
}

} // namespace LogFixtures
