#include "drawscreen/core/screensetup.h"

#include "datastore/dbhouse.h"

namespace {

int toInt32(qint64 v) {
    return int(
        std::clamp<qint64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

ScreenSetup LoadScreenSetup(Tdbhouse& db) {
    ScreenSetup s;
    Query& q = db.qcx;
    q.setSql(QStringLiteral("select * from backb "));
    q.open();
    s.backpath = q.textField(QStringLiteral("backpath"));

    q.setSql(QStringLiteral("select * from ztb "));
    q.open();
    if (!q.isEmpty()) {
        ScreenLook& l = s.look;
        l.ztdx = toInt32(q.intField(QStringLiteral("ztdx")));
        l.ztlx = q.textField(QStringLiteral("ztlx"));
        l.ztys = toInt32(q.intField(QStringLiteral("ztys")));
        l.btmc = q.textField(QStringLiteral("btmc"));
        l.leftr = toInt32(q.intField(QStringLiteral("leftr")));
        l.topr = toInt32(q.intField(QStringLiteral("topr")));
        l.zpleft = toInt32(q.intField(QStringLiteral("zpleft")));
        l.zptop = toInt32(q.intField(QStringLiteral("zptop")));
        l.zpcd = toInt32(q.intField(QStringLiteral("zpcd")));
        l.zpkd = toInt32(q.intField(QStringLiteral("zpkd")));
        l.stretch = q.intField(QStringLiteral("sflx")) != 0;
        l.zppath = q.textField(QStringLiteral("zppath"));
    }

    q.setSql(QStringLiteral("select * from qtcsb "));
    q.open();
    s.autoStopMs = toInt32(q.intField(QStringLiteral("cjjg")) * 1000);
    s.rollIntervalMs = toInt32(q.intField(QStringLiteral("gdjg")));
    s.playBackgroundMusic = q.textField(QStringLiteral("sfbfback")) == QLatin1String("Y");
    s.playWinnerSound = q.textField(QStringLiteral("sfbfzj")) == QLatin1String("Y");

    q.setSql(QStringLiteral("select max(tpid) as expr1001 from pztpb "));
    q.open();
    s.highestPhotoNo = q.intField(QStringLiteral("expr1001"));

    q.setSql(QStringLiteral("select * from yyb order by pxid "));
    q.open();
    for (q.first(); !q.eof(); q.next())
        s.playlist << q.textField(QStringLiteral("yypath"));

    q.setSql(QStringLiteral("select * from backyyb "));
    q.open();
    s.winnerSoundPath = q.textField(QStringLiteral("yypath"));
    q.close();
    return s;
}
