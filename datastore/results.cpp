#include "datastore/results.h"

#include "datastore/dbhouse.h"
#include "datastore/transaction.h"

void ResetDrawResults(Tdbhouse& db) {
    Transaction tx(db.adoacccon);
    db.qdel.setSql(QStringLiteral("delete from cjjlmxb "));
    db.qdel.execSql();
    db.qup.setSql(QStringLiteral("update cjjlb set yjlrs= :yjlrs,wcbz= :wcbz "));
    db.qup.setParam(QStringLiteral("yjlrs"), 0);
    db.qup.setParam(QStringLiteral("wcbz"), QStringLiteral("N"));
    db.qup.execSql();
    db.qup.setSql(QStringLiteral("update pztpb set zjbz= :zjbz "));
    db.qup.setParam(QStringLiteral("zjbz"), QStringLiteral("N"));
    db.qup.execSql();
    tx.commit();
}
