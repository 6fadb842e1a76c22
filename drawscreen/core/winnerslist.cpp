#include "drawscreen/core/winnerslist.h"

#include "datastore/dbhouse.h"
#include "datastore/results.h"
#include "datastore/transaction.h"

#include <QLoggingCategory>
#include <QVector>

Q_LOGGING_CATEGORY(lcWinners, "vanteo.winners", QtWarningMsg)

const QString WinnersList::kAllPrizes = QStringLiteral("所有");
const QString WinnersList::kChooseFirst = QStringLiteral("请您先选择！");
const QString WinnersList::kVoidDone = QStringLiteral("作废成功！");
const QString WinnersList::kClearQuestion = QStringLiteral("您确定要清除以前的抽奖记录吗？");
const QString WinnersList::kClearDone = QStringLiteral("清除成功，先要退出程序，再进入本程序！");

QString WinnersList::voidQuestion(const QString& xm) {
    return QStringLiteral("您确定要删除中奖姓名为 ") + xm + QStringLiteral(" 的记录吗？");
}

WinnersList::WinnersList(Tdbhouse& db) : m_db(db) {
}

void WinnersList::RenumberWinnerRows(const QString& filter) {
    Transaction tx(m_db.adoacccon);
    renumber(filter);
    tx.commit();
}

void WinnersList::renumber(const QString& filter) {
    Query& q = m_db.q8;
    if (filter == kAllPrizes) {
        q.setSql(QStringLiteral("select * from cjjlmxb  order by iid "));
    } else {
        q.setSql(QStringLiteral("select * from cjjlmxb where mc= :mc  order by iid "));
        q.setParam(QStringLiteral("mc"), filter);
    }
    q.open();
    QVector<qint64> stale; // keys whose number changes, in order
    QVector<qint64> numbers;
    qint64 pxid = 0;
    for (q.first(); !q.eof(); q.next()) {
        ++pxid;
        const QVariant old = q.value(QStringLiteral("pxid"));
        if (old.isNull() || old.toLongLong() != pxid) {
            stale.append(q.intField(QStringLiteral("iid")));
            numbers.append(pxid);
        }
    }
    q.close();
    for (int i = 0; i < stale.size(); ++i) {
        q.setSql(QStringLiteral("update cjjlmxb set pxid= :pxid where iid= :iid "));
        q.setParam(QStringLiteral("pxid"), numbers[i]);
        q.setParam(QStringLiteral("iid"), stale[i]);
        q.execSql();
    }
    qCDebug(lcWinners) << "renumbered" << pxid << "rows of" << filter << "," << stale.size()
                       << "changed";
}

void WinnersList::show(const QString& filter) {
    Transaction tx(m_db.adoacccon);
    renumber(filter);
    Query& q = m_db.qzjmx;
    if (filter == kAllPrizes) {
        q.setSql(QStringLiteral("select * from cjjlmxb order by pxid "));
    } else {
        q.setSql(QStringLiteral("select * from cjjlmxb where mc= :mc  order by pxid "));
        q.setParam(QStringLiteral("mc"), filter);
    }
    q.open();
    tx.commit();
}

QStringList WinnersList::prizeFilters() {
    Query& q = m_db.qcx;
    q.setSql(QStringLiteral("select distinct mc from cjjlmxb "));
    q.open();
    QStringList list{kAllPrizes};
    for (q.first(); !q.eof(); q.next())
        list.append(q.textField(QStringLiteral("mc")));
    q.close();
    return list;
}

bool WinnersList::voidWinner(qint64 iid) {
    Transaction tx(m_db.adoacccon);
    Query& q = m_db.qzf;
    q.setSql(QStringLiteral("select * from cjjlmxb where iid= :iid "));
    q.setParam(QStringLiteral("iid"), iid);
    q.open();
    if (q.isEmpty()) {
        q.close();
        return false;
    }
    const QString mc = q.textField(QStringLiteral("mc"));
    q.setSql(QStringLiteral("update cjjlb set wcbz= :wcbz where mc= :mc "));
    q.setParam(QStringLiteral("wcbz"), QStringLiteral("N"));
    q.setParam(QStringLiteral("mc"), mc);
    q.execSql();
    q.setSql(QStringLiteral("update cjjlb set yjlrs=yjlrs+ :yjlrs  where mc= :mc  "));
    q.setParam(QStringLiteral("yjlrs"), -1);
    q.setParam(QStringLiteral("mc"), mc);
    q.execSql();
    // By the record's key: another winner of the same name keeps their prize.
    q.setSql(QStringLiteral("delete from  cjjlmxb   where iid= :iid  "));
    q.setParam(QStringLiteral("iid"), iid);
    q.execSql();
    tx.commit();
    return true;
}

void WinnersList::clearAll() {
    ResetDrawResults(m_db);
}

bool WinnersList::hasUnfinishedPrize() {
    Query& q = m_db.qcx;
    q.setSql(QStringLiteral("select * from cjjlb where wcbz= :wcbz order by iid "));
    q.setParam(QStringLiteral("wcbz"), QStringLiteral("N"));
    q.open();
    const bool any = !q.isEmpty();
    q.close();
    return any;
}

QStringList WinnersList::photoPaths(const Query& rows) {
    QStringList paths;
    const int c = rows.columnIndex(QStringLiteral("pzpath"));
    paths.reserve(rows.rowCount());
    for (int r = 0; r < rows.rowCount(); ++r)
        paths.append(c < 0 ? QString() : rows.value(r, c).toString());
    return paths;
}
