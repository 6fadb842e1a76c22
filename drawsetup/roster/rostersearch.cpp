#include "drawsetup/roster/rostersearch.h"

#include "datastore/dbhouse.h"

#include <QDate>

namespace RosterSearch {
namespace {

bool parseDate(const QString& text, QDate* date, QString* error) {
    *date = QDate::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd"));
    if (date->isValid())
        return true;
    if (error)
        *error = QStringLiteral("'%1' is not a valid date").arg(text);
    return false;
}

} // namespace

bool Open(Tdbhouse& db, const Fields& fields, QString* error) {
    Query& q = db.pzcx;
    q.close();
    QDate from, to;
    if (!fields.from.isEmpty() && !parseDate(fields.from, &from, error))
        return false;
    if (!fields.to.isEmpty() && !parseDate(fields.to, &to, error))
        return false;
    QString sql = QStringLiteral("select * from pztpb where xm like :xm ");
    if (from.isValid())
        sql += QStringLiteral(" and rq>= :rq0 ");
    if (to.isValid())
        sql += QStringLiteral(" and rq<= :rq1 ");
    sql += QStringLiteral(" order by iid ");
    q.setSql(sql);
    q.setParam(QStringLiteral("xm"), fields.name + QLatin1Char('%'));
    if (from.isValid())
        q.setParam(QStringLiteral("rq0"), from);
    if (to.isValid())
        q.setParam(QStringLiteral("rq1"), to);
    q.open();
    return true;
}

void OpenAll(Tdbhouse& db) {
    db.pzcx.setSql(QStringLiteral("select * from pztpb  order by iid "));
    db.pzcx.open();
}

void OpenByNumber(Tdbhouse& db) {
    db.pzcx.setSql(QStringLiteral("select * from pztpb order by tpid "));
    db.pzcx.open();
}

void Reopen(Tdbhouse& db) {
    if (db.pzcx.sql().isEmpty()) {
        OpenAll(db);
        return;
    }
    db.pzcx.close();
    db.pzcx.open();
}

} // namespace RosterSearch
