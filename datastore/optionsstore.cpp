#include "datastore/optionsstore.h"

#include "datastore/dbsession.h"

namespace {
const QString kYes = QStringLiteral("Y");
const QString kNo = QStringLiteral("N");
} // namespace

std::optional<DrawTiming> OptionsStore::load() {
    Query q = statement(m_db);
    q.setSql(QStringLiteral("select * from qtcsb "));
    q.open();
    if (q.isEmpty()) {
        q.close();
        return std::nullopt;
    }
    DrawTiming t;
    t.cjjg = q.intField(QStringLiteral("cjjg"));
    t.gdjg = q.intField(QStringLiteral("gdjg"));
    t.playBackground = q.textField(QStringLiteral("sfbfback")) == kYes;
    t.playWinnerSound = q.textField(QStringLiteral("sfbfzj")) == kYes;
    q.close();
    return t;
}

void OptionsStore::save(const DrawTiming& t) {
    Query q = statement(m_db);
    q.setSql(
        QStringLiteral("update qtcsb set cjjg= :cjjg ,gdjg= :gdjg,sfbfback= :t3,sfbfzj= :t4 "));
    q.setParam(QStringLiteral("cjjg"), t.cjjg);
    q.setParam(QStringLiteral("gdjg"), t.gdjg);
    q.setParam(QStringLiteral("t3"), t.playBackground ? kYes : kNo);
    q.setParam(QStringLiteral("t4"), t.playWinnerSound ? kYes : kNo);
    q.execSql();
}

bool OptionsStore::rebaseDue() {
    Query q = statement(m_db);
    q.setSql(QStringLiteral("select one from  qtcsb  "));
    return q.openScalar(QStringLiteral("one")) < 1;
}

void OptionsStore::setRebased() {
    Query q = statement(m_db);
    q.setSql(QStringLiteral("update qtcsb set one= :one "));
    q.setParam(QStringLiteral("one"), 1);
    q.execSql();
}
