#include "datastore/mediastore.h"

#include "datastore/dbsession.h"

QString MediaStore::background(bool* found) {
    Query q = statement(m_db);
    q.setSql(QStringLiteral("select * from backb "));
    q.open();
    const bool any = !q.isEmpty();
    const QString path = any ? q.textField(QStringLiteral("backpath")) : QString();
    q.close();
    if (found)
        *found = any;
    return path;
}

void MediaStore::setBackground(const QString& path) {
    Query q = statement(m_db);
    q.setSql(QStringLiteral("update backb set backpath= :backpath "));
    q.setParam(QStringLiteral("backpath"), path);
    q.execSql();
}

QVector<TrackRow> MediaStore::playlist() {
    Query q = statement(m_db);
    q.setSql(QStringLiteral("select * from yyb order by pxid "));
    q.open();
    QVector<TrackRow> rows;
    rows.reserve(q.rowCount());
    for (q.first(); !q.eof(); q.next())
        rows.push_back({q.intField(QStringLiteral("iid")), q.textField(QStringLiteral("yypath")),
                        q.textField(QStringLiteral("wjm")), q.intField(QStringLiteral("pxid"))});
    q.close();
    return rows;
}

QStringList MediaStore::playlistPaths() {
    Query q = statement(m_db);
    q.setSql(QStringLiteral("select * from yyb order by pxid "));
    q.open();
    QStringList paths;
    for (q.first(); !q.eof(); q.next())
        paths << q.textField(QStringLiteral("yypath"));
    q.close();
    return paths;
}

bool MediaStore::inPlaylist(const QString& yypath) {
    Query q = statement(m_db);
    q.setSql(QStringLiteral("select count(*) as expr1001 from yyb where yypath= :yypath "));
    q.setParam(QStringLiteral("yypath"), yypath);
    return q.openScalar(QStringLiteral("expr1001")) != 0;
}

void MediaStore::renumberPlaylist() {
    Query q = statement(m_db);
    q.setSql(QStringLiteral("select * from yyb order by iid "));
    q.open();
    QVector<qint64> iids;
    for (q.first(); !q.eof(); q.next())
        iids << q.intField(QStringLiteral("iid"));
    q.setSql(QStringLiteral("update yyb set pxid= :pxid where iid= :iid "));
    for (int i = 0; i < iids.size(); ++i) {
        q.setParam(QStringLiteral("pxid"), i + 1);
        q.setParam(QStringLiteral("iid"), iids[i]);
        q.execSql();
    }
}

void MediaStore::appendTrack(const QString& yypath, const QString& wjm) {
    Query q = statement(m_db);
    q.setSql(QStringLiteral("select max(pxid) as expr1001 from yyb "));
    const qint64 next = q.openScalar(QStringLiteral("expr1001")) + 1;
    Query ins = statement(m_db);
    ins.setSql(QStringLiteral("insert into yyb(yypath,wjm,pxid) values(:yypath,:wjm,:pxid)"));
    ins.setParam(QStringLiteral("yypath"), yypath);
    ins.setParam(QStringLiteral("wjm"), wjm);
    ins.setParam(QStringLiteral("pxid"), next);
    ins.execSql();
}

void MediaStore::deleteTracksNamed(const QString& wjm) {
    Query q = statement(m_db);
    q.setSql(QStringLiteral("delete from yyb where wjm= :wjm"));
    q.setParam(QStringLiteral("wjm"), wjm);
    q.execSql();
}

QString MediaStore::winnerSound() {
    Query q = statement(m_db);
    q.setSql(QStringLiteral("select * from backyyb "));
    q.open();
    const QString path = q.textField(QStringLiteral("yypath"));
    q.close();
    return path;
}

void MediaStore::setWinnerSound(const QString& yypath, const QString& wjm) {
    Query q = statement(m_db);
    q.setSql(QStringLiteral("update backyyb set yypath= :yypath,wjm= :wjm,pxid= :pxid "));
    q.setParam(QStringLiteral("yypath"), yypath);
    q.setParam(QStringLiteral("wjm"), wjm);
    q.setParam(QStringLiteral("pxid"), 0);
    q.execSql();
}
