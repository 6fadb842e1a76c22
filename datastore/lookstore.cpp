#include "datastore/lookstore.h"

#include "datastore/dbsession.h"

#include <algorithm>
#include <limits>

namespace {

int toInt32(qint64 v) {
    return int(
        std::clamp<qint64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

std::optional<Look> LookStore::load() {
    Query q = statement(m_db);
    q.setSql(QStringLiteral("select * from ztb "));
    q.open();
    if (q.isEmpty()) {
        q.close();
        return std::nullopt;
    }
    const auto number = [&q](const char* column) { return toInt32(q.intField(column)); };
    Look l;
    l.ztdx = number("ztdx");
    l.ztlx = q.textField(QStringLiteral("ztlx"));
    l.ztys = number("ztys");
    l.btmc = q.textField(QStringLiteral("btmc"));
    l.leftr = number("leftr");
    l.topr = number("topr");
    l.zpleft = number("zpleft");
    l.zptop = number("zptop");
    l.zpcd = number("zpcd");
    l.zpkd = number("zpkd");
    l.stretch = Look::stretchFromStored(q.intField(QStringLiteral("sflx")));
    l.zppath = q.textField(QStringLiteral("zppath"));
    q.close();
    return l;
}

void LookStore::save(const Look& l) {
    Query q = statement(m_db);
    q.setSql(QStringLiteral(
        "update ztb set ztdx= :ztdx,ztlx= :ztlx,ztys= :ztys,btmc= :btmc,leftr= :leftr,"
        "topr= :topr,zpleft= :zpleft,zptop= :zptop,zpcd= :zpcd,zpkd= :zpkd,sflx= :sflx,"
        "zppath= :zppath "));
    q.setParam(QStringLiteral("ztdx"), l.ztdx);
    q.setParam(QStringLiteral("ztlx"), l.ztlx);
    q.setParam(QStringLiteral("ztys"), l.ztys);
    q.setParam(QStringLiteral("btmc"), l.btmc);
    q.setParam(QStringLiteral("leftr"), l.leftr);
    q.setParam(QStringLiteral("topr"), l.topr);
    q.setParam(QStringLiteral("zpleft"), l.zpleft);
    q.setParam(QStringLiteral("zptop"), l.zptop);
    q.setParam(QStringLiteral("zpcd"), l.zpcd);
    q.setParam(QStringLiteral("zpkd"), l.zpkd);
    q.setParam(QStringLiteral("sflx"), l.stretch ? 1 : 0);
    q.setParam(QStringLiteral("zppath"), l.zppath);
    q.execSql();
}
