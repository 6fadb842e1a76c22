#include "drawsetup/core/setupdata.h"

#include "datastore/dbhouse.h"

namespace SetupData {

Appearance LoadAppearance(Tdbhouse& db) {
    Query& q = db.qcx;
    q.setSql(QStringLiteral("select * from ztb "));
    q.open();
    Appearance a;
    if (!q.isEmpty()) {
        auto number = [&q](const char* column) {
            return QString::number(q.intField(QLatin1String(column)));
        };
        a.ztdx = number("ztdx");
        a.ztlx = q.textField(QStringLiteral("ztlx"));
        a.ztys = static_cast<int>(q.intField(QStringLiteral("ztys")));
        a.btmc = q.textField(QStringLiteral("btmc"));
        a.leftr = number("leftr");
        a.topr = number("topr");
        a.zpleft = number("zpleft");
        a.zptop = number("zptop");
        a.zpcd = number("zpcd");
        a.zpkd = number("zpkd");
        a.sflx = static_cast<int>(q.intField(QStringLiteral("sflx")));
        a.zppath = q.textField(QStringLiteral("zppath"));
    }
    q.close();
    return a;
}

QString LoadBackgroundPath(Tdbhouse& db, bool* found) {
    Query& q = db.qcx;
    q.setSql(QStringLiteral("select * from backb "));
    q.open();
    const bool any = !q.isEmpty();
    const QString path = any ? q.textField(QStringLiteral("backpath")) : QString();
    q.close();
    if (found)
        *found = any;
    return path;
}

QStringList LoadPlaylistPaths(Tdbhouse& db) {
    Query& q = db.q1;
    q.setSql(QStringLiteral("select * from yyb order by pxid "));
    q.open();
    QStringList paths;
    for (q.first(); !q.eof(); q.next())
        paths << q.textField(QStringLiteral("yypath"));
    q.close();
    return paths;
}

void OpenRoster(Tdbhouse& db) {
    db.pzcx.setSql(QStringLiteral("select * from pztpb order by iid"));
    db.pzcx.open();
}

bool RebaseDue(Tdbhouse& db) {
    Query& q = db.qcx;
    q.setSql(QStringLiteral("select one from  qtcsb  "));
    q.open();
    const bool due = q.intField(QStringLiteral("one")) < 1;
    q.close();
    return due;
}

} // namespace SetupData
