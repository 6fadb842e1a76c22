#include "drawlog/core/drawlogcheck.h"

#include "datastore/drawlogstore.h"
#include "datastore/transaction.h"
#include "drawlog/core/resultsreplay.h"

#include <QRegularExpression>

namespace {

QString describe(const WinnerRow& r) {
    return QStringLiteral("winner record %1 (%2, %3)").arg(r.iid).arg(r.mc, r.xm);
}

// The first difference between the stored records and the replayed ones.
QString recordsDiffer(const QVector<WinnerRow>& stored, const QVector<WinnerRow>& logged) {
    for (int i = 0; i < std::max(stored.size(), logged.size()); ++i) {
        if (i >= logged.size() || (i < stored.size() && stored[i].iid < logged[i].iid))
            return describe(stored[i]) + QStringLiteral(" is not in the log");
        if (i >= stored.size() || stored[i].iid > logged[i].iid)
            return describe(logged[i]) + QStringLiteral(" of the log is missing");
        const WinnerRow& s = stored[i];
        const WinnerRow& l = logged[i];
        if (s.mc != l.mc || s.xm != l.xm || s.pzpath != l.pzpath || s.zxnr != l.zxnr)
            return describe(s) + QStringLiteral(" differs from the log's (%1, %2)").arg(l.mc, l.xm);
    }
    return QString();
}

QString progressDiffers(const QVector<ProgressRow>& stored, const QVector<ProgressRow>& logged) {
    for (int i = 0; i < std::max(stored.size(), logged.size()); ++i) {
        if (i >= logged.size())
            return QStringLiteral("progress row of %1 is not in the log").arg(stored[i].mc);
        if (i >= stored.size())
            return QStringLiteral("progress row of %1 of the log is missing").arg(logged[i].mc);
        const ProgressRow& s = stored[i];
        const ProgressRow& l = logged[i];
        if (s.mc != l.mc || s.yjlrs != l.yjlrs || s.wcbz != l.wcbz)
            return QStringLiteral("progress of %1 is %2 drawn, finished \"%3\"; the log gives "
                                  "%4: %5 drawn, finished \"%6\"")
                .arg(s.mc)
                .arg(s.yjlrs)
                .arg(s.wcbz, l.mc)
                .arg(l.yjlrs)
                .arg(l.wcbz);
    }
    return QString();
}

// Checks the chain; false (with the entry and why) at the first wrong entry.
bool checkEntries(const QVector<DrawLogEntry>& entries, ResultsReplay* replay,
                  DrawLogReport* report) {
    QString prev = DrawLogEntry::kNoHash;
    for (int i = 0; i < entries.size(); ++i) {
        const DrawLogEntry& e = entries[i];
        const qint64 expected = i + 1;
        report->badEntry = e.seq;
        if (e.seq != expected) {
            report->problem =
                e.seq > expected
                    ? QStringLiteral("it comes right after entry %1: the entries between are "
                                     "missing")
                          .arg(expected - 1)
                    : QStringLiteral("its number is out of order (%1 expected)").arg(expected);
            return false;
        }
        if (e.prev != prev) {
            report->problem = QStringLiteral("its previous hash is not the hash of entry %1 "
                                             "(an entry before it was removed, inserted or "
                                             "changed)")
                                  .arg(e.seq - 1);
            return false;
        }
        if (e.computeHash() != e.hash) {
            report->problem =
                QStringLiteral("its hash does not match its contents (the entry was changed)");
            return false;
        }
        if (!replay->apply(e, &report->problem))
            return false;
        prev = e.hash;
    }
    report->badEntry = 0;
    return true;
}

} // namespace

const QString DrawLogReport::kUnreadable = QStringLiteral("抽奖记录读取失败");

QString DrawLogReport::summary() const {
    if (ok)
        return QStringLiteral("共 %1 名中奖者，抽奖记录校验码 %2")
            .arg(winners)
            .arg(shortHead(head));
    if (badEntry > 0)
        return QStringLiteral("抽奖记录校验未通过：第 %1 条记录有误").arg(badEntry);
    if (problem.isEmpty() && !missingGuards.isEmpty())
        return QStringLiteral("抽奖记录校验未通过：保护记录的触发器 %1 已被删除")
            .arg(missingGuards.join(QStringLiteral("、")));
    return QStringLiteral("抽奖记录校验未通过：中奖结果与记录不符");
}

QString DrawLogReport::shortHead(const QString& head) {
    const QString digits = head.left(12);
    QStringList groups;
    for (int i = 0; i < digits.size(); i += 4)
        groups << digits.mid(i, 4);
    return groups.join(QLatin1Char(' '));
}

QString DrawLogCheck::headProblem(const QString& head) {
    static const QRegularExpression hex(QStringLiteral("^[0-9a-fA-F]*$"));
    const QString digits = head.trimmed();
    if (!hex.match(digits).hasMatch())
        return QStringLiteral("%1 is not a head: a head has only the digits 0-9 and a-f")
            .arg(digits);
    if (digits.size() < kMinHeadDigits)
        return QStringLiteral("%1 is too short: give at least the first %2 digits of the head")
            .arg(digits)
            .arg(kMinHeadDigits);
    if (digits.size() > DrawLogEntry::kNoHash.size())
        return QStringLiteral("%1 is too long: a head has %2 digits")
            .arg(digits)
            .arg(DrawLogEntry::kNoHash.size());
    return QString();
}

DrawLogReport DrawLogCheck::run(DbSession& db, const QString& head) {
    DrawLogReport report;
    Transaction tx(db); // one consistent reading of log and results
    report.missingGuards = DrawLogStore(db).missingGuards();
    const QVector<DrawLogEntry> entries = DrawLogStore(db).entries();
    const QVector<WinnerRow> records = WinnerStore(db).records();
    const QVector<ProgressRow> progress = PrizeStore(db).progressRows();
    tx.commit();

    report.entries = entries.size();
    report.winners = records.size();
    report.head = entries.isEmpty() ? DrawLogEntry::kNoHash : entries.last().hash;
    // A head read out is often its first digits only: any entry whose hash
    // begins with them. Twelve digits leave one chance in 2^48 that two
    // entries of a log share them; the last one is taken then.
    const QString wanted = head.trimmed().toLower();
    if (headProblem(wanted).isEmpty())
        for (const DrawLogEntry& e : entries)
            if (e.hash.startsWith(wanted))
                report.headAt = e.seq;
    ResultsReplay replay;
    if (!checkEntries(entries, &replay, &report))
        return report;
    QString differs = recordsDiffer(records, replay.records());
    if (differs.isEmpty())
        differs = progressDiffers(progress, replay.progress());
    if (!differs.isEmpty()) {
        report.problem = differs;
        return report;
    }
    report.ok = report.missingGuards.isEmpty();
    return report;
}
