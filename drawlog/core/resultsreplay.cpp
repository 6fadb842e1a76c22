/*
 * Rebuilds the winner records and prize progress from draw log entries applied one at a time in
 * log order, following the rules the stores use. The result can then be compared with what is
 * stored. apply parses each entry's JSON detail and dispatches on its event, and each handler
 * changes m_records and m_progress or fails with a reason. A reset keeps what it cleared in
 * m_undoable. A restore can bring that back only if it names that reset's seq and no
 * result-changing entry came between them.
 */
#include "drawlog/core/resultsreplay.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>

namespace {

using namespace DrawLogKeys;

// Sets the reason only when the caller asked for one and returns false, so handlers can return it
// directly.
bool fail(QString* problem, const QString& why) {
    if (problem)
        *problem = why;
    return false;
}

} // namespace

bool ResultsReplay::apply(const DrawLogEntry& e, QString* problem) {
    QJsonParseError error;
    // Detail that does not parse, or is not an object, fails any event, even a start entry that
    // ignores it.
    const QJsonDocument doc = QJsonDocument::fromJson(e.detail.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return fail(problem, QStringLiteral("its detail is not readable"));
    const QJsonObject detail = doc.object();
    if (e.event == DrawLogEvents::kBegin)
        return begin(detail, problem);
    if (e.event == DrawLogEvents::kStart)
        return true; // who could win; the results stay
    if (e.event == DrawLogEvents::kRestore)
        return restore(detail, problem);
    // Begin, start and restore entries return above and keep the saved clear. Every other event
    // drops it, so a clear can never be restored, and a reset saves its own state afresh.
    m_undoable.reset(); // any other change ends what a restore may bring back
    if (e.event == DrawLogEvents::kWinner)
        return winner(e, detail, problem);
    if (e.event == DrawLogEvents::kVoid)
        return voidRecord(detail, problem);
    if (e.event == DrawLogEvents::kReset || e.event == DrawLogEvents::kClear)
        return reset(e, detail, problem);
    if (e.event == DrawLogEvents::kPrizes)
        return prizes(detail, problem);
    return fail(problem, QStringLiteral("unknown event \"%1\"").arg(e.event));
}

// Replaces all state with the snapshot the begin entry carries. Missing fields read as 0 or empty,
// and each progress row must be a three-element array of name, count and finished flag.
bool ResultsReplay::begin(const QJsonObject& detail, QString* problem) {
    m_records.clear();
    m_progress.clear();
    for (const QJsonValue& v : detail.value(kRecords).toArray()) {
        const QJsonObject r = v.toObject();
        m_records.push_back({r.value(kRecord).toInteger(), r.value(kPrize).toString(),
                             r.value(kName).toString(), r.value(kPhoto).toString(),
                             r.value(kGoods).toString(), 0});
    }
    for (const QJsonValue& v : detail.value(kProgress).toArray()) {
        const QJsonArray p = v.toArray();
        if (p.size() != 3)
            return fail(problem, QStringLiteral("its progress rows are not readable"));
        m_progress.push_back({p[0].toString(), p[1].toInteger(), p[2].toString()});
    }
    return true;
}

// Record keys must strictly rise, which keeps m_records in key order. After record 7, a winner
// naming 7 or 5 fails.
bool ResultsReplay::winner(const DrawLogEntry& e, const QJsonObject& detail, QString* problem) {
    const qint64 record = detail.value(kRecord).toInteger();
    if (record <= 0)
        return fail(problem, QStringLiteral("it names no winner record"));
    if (!m_records.isEmpty() && m_records.last().iid >= record)
        return fail(
            problem,
            QStringLiteral("winner record %1 is not newer than the ones before").arg(record));
    m_records.push_back({record, e.prize, e.name, detail.value(kPhoto).toString(),
                         detail.value(kGoods).toString(), 0});
    // As the store: the count goes up, then the prize is finished when its
    // first row's count equals its number of winners.
    const ProgressRow* first = nullptr;
    for (ProgressRow& p : m_progress) {
        if (p.mc != e.prize)
            continue;
        ++p.yjlrs;
        if (!first)
            first = &p;
    }
    const qint64 drawn = first ? first->yjlrs : 0;
    if (drawn == detail.value(kWinners).toInteger())
        for (ProgressRow& p : m_progress)
            if (p.mc == e.prize)
                p.wcbz = QStringLiteral("Y");
    return true;
}

// The voided record must be held. Removing it takes one from each of its prize's rows and marks
// them unfinished.
bool ResultsReplay::voidRecord(const QJsonObject& detail, QString* problem) {
    const qint64 record = detail.value(kRecord).toInteger();
    const auto it = std::find_if(m_records.begin(), m_records.end(),
                                 [record](const WinnerRow& r) { return r.iid == record; });
    if (it == m_records.end())
        return fail(problem, QStringLiteral("it voids winner record %1, which the log does not "
                                            "hold")
                                 .arg(record));
    const QString mc = it->mc;
    m_records.erase(it);
    for (ProgressRow& p : m_progress) {
        if (p.mc != mc)
            continue;
        p.wcbz = QStringLiteral("N");
        --p.yjlrs;
    }
    return true;
}

// When kept records are given they must match the current ones in count, order, key, prize and
// name; photo and goods are not compared. Only kReset saves an undo; both events empty the records
// and zero the rows but keep them.
bool ResultsReplay::reset(const DrawLogEntry& e, const QJsonObject& detail, QString* problem) {
    if (detail.contains(kRecords)) {
        // The entry keeps what it cleared: it must be what the log built up.
        const QJsonArray kept = detail.value(kRecords).toArray();
        bool same = kept.size() == m_records.size();
        for (int i = 0; same && i < kept.size(); ++i) {
            const QJsonObject r = kept[i].toObject();
            same = r.value(kRecord).toInteger() == m_records[i].iid &&
                   r.value(kPrize).toString() == m_records[i].mc &&
                   r.value(kName).toString() == m_records[i].xm;
        }
        if (!same)
            return fail(problem, QStringLiteral("the records it cleared are not the ones the log "
                                                "holds"));
    }
    if (e.event == DrawLogEvents::kReset)
        m_undoable = Cleared{e.seq, m_records, m_progress};
    m_records.clear();
    for (ProgressRow& p : m_progress) {
        p.yjlrs = 0;
        p.wcbz = QStringLiteral("N");
    }
    return true;
}

// kUndoes must equal the saved reset's seq. The saved copy is consumed, so a second restore fails.
bool ResultsReplay::restore(const QJsonObject& detail, QString* problem) {
    if (!m_undoable || m_undoable->seq != detail.value(kUndoes).toInteger())
        return fail(problem, QStringLiteral("it restores a clear that is not the last change"));
    m_records = m_undoable->records;
    m_progress = m_undoable->progress;
    m_undoable.reset();
    return true;
}

qint64 ResultsReplay::recordsOf(const QString& mc) const {
    return std::count_if(m_records.begin(), m_records.end(),
                         [&mc](const WinnerRow& r) { return r.mc == mc; });
}

// Applies the rename, then the removal, then rebuilds progress from the entry's prize list alone.
// Progress rows of prizes missing from the list are dropped, while their records stay unless that
// prize was the one removed.
bool ResultsReplay::prizes(const QJsonObject& detail, QString* problem) {
    if (detail.contains(kRenamed)) {
        const QJsonArray names = detail.value(kRenamed).toArray();
        if (names.size() != 2)
            return fail(problem, QStringLiteral("its renamed prize is not readable"));
        for (WinnerRow& r : m_records) {
            if (r.mc == names[0].toString())
                r.mc = names[1].toString();
        }
    }
    if (detail.contains(kRemoved)) {
        const QString removed = detail.value(kRemoved).toString();
        m_records.erase(std::remove_if(m_records.begin(), m_records.end(),
                                       [&removed](const WinnerRow& r) { return r.mc == removed; }),
                        m_records.end());
    }
    // As the store: one progress row per name in order of first appearance,
    // its count from the records, finished once that reaches a non-zero number.
    m_progress.clear();
    // A repeated name keeps only its first row. Example: 5 winners with 5 records is finished,
    // while 0 winners stays unfinished however many records it has.
    QSet<QString> seen;
    for (const QJsonValue& v : detail.value(kPrizes).toArray()) {
        const QJsonArray p = v.toArray();
        if (p.size() != 3)
            return fail(problem, QStringLiteral("its prizes are not readable"));
        const QString mc = p[0].toString();
        if (seen.contains(mc))
            continue;
        seen.insert(mc);
        const qint64 winners = p[1].toInteger();
        const qint64 drawn = recordsOf(mc);
        m_progress.push_back(
            {mc, drawn,
             winners > 0 && drawn >= winners ? QStringLiteral("Y") : QStringLiteral("N")});
    }
    return true;
}
