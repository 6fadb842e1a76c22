#include "drawscreen/core/drawengine.h"

#include "datastore/dberror.h"
#include "datastore/dbhouse.h"
#include "datastore/transaction.h"

#include <QLoggingCategory>
#include <QRandomGenerator>

Q_LOGGING_CATEGORY(lcDraw, "vanteo.draw", QtWarningMsg)

const QString DrawEngine::kCapacityMessage =
    QStringLiteral("奖项总人数大于照片人数，请增加照片人数！");
const QString DrawEngine::kAllDrawnCaption = QStringLiteral("全部奖项已抽完");
const QString DrawEngine::kNoEligibleMessage =
    QStringLiteral("没有可以抽取的照片了（未中奖的照片编号不在名单范围内），请检查照片名单！");
const QString DrawEngine::kAlreadyWonMessage =
    QStringLiteral("这张照片已经中过奖，本次没有记录中奖者，请重新抽取！");

namespace {
constexpr int kLookahead = 12;
}

DrawEngine::DrawEngine(Tdbhouse& db, QRandomGenerator* rng)
    : m_db(db), m_picker(rng ? rng : QRandomGenerator::system()) {
}

QString DrawEngine::PrizeCaption(const QString& mc, qint64 drawn, qint64 winners) {
    return mc + QLatin1Char('(') + QString::number(drawn + 1) + QLatin1Char('/') +
           QString::number(winners) + QLatin1Char(')');
}

bool DrawEngine::currentPrize(Prize* prize) {
    Query& q = m_db.qcx;
    q.setSql(QStringLiteral("select * from cjjlb where wcbz= :wcbz order by iid "));
    q.setParam(QStringLiteral("wcbz"), QStringLiteral("N"));
    q.open();
    if (q.isEmpty()) {
        q.close();
        return false;
    }
    prize->drawn = q.intField(QStringLiteral("yjlrs"));
    prize->mc = q.textField(QStringLiteral("mc"));
    q.setSql(QStringLiteral("select * from zxb where mc= :mc "));
    q.setParam(QStringLiteral("mc"), prize->mc);
    q.open();
    prize->winners = q.intField(QStringLiteral("rs"));
    prize->zxnr = q.textField(QStringLiteral("zxnr"));
    q.close();
    return true;
}

QString DrawEngine::startupCaption() {
    Prize p;
    if (!currentPrize(&p) || p.winners == 0)
        return QString();
    return PrizeCaption(p.mc, p.drawn, p.winners);
}

DrawEngine::PressResult DrawEngine::press() {
    PressResult r;
    Query& q = m_db.qcx;
    q.setSql(QStringLiteral("select sum(rs) as expr1001 from zxb "));
    const qint64 needed = q.openScalar(QStringLiteral("expr1001"));
    q.setSql(QStringLiteral("select max(tpid) as expr1002 from pztpb "));
    const qint64 photos = q.openScalar(QStringLiteral("expr1002"));
    if (photos < needed) {
        r.outcome = Outcome::CapacityFailed;
        r.message = kCapacityMessage;
        return r;
    }
    Prize prize;
    if (!currentPrize(&prize)) {
        m_state = State::AllDrawn;
        m_queue.clear();
        r.outcome = Outcome::AllDrawn;
        r.caption = kAllDrawnCaption;
        return r;
    }
    r.caption = PrizeCaption(prize.mc, prize.drawn, prize.winners);
    r.prize = prize.mc;
    if (m_state != State::Rolling) {
        if (loadEligible())
            m_queue.clear(); // picked from a smaller set: not fair to the newcomers
        else
            keepEligibleInQueue();
        if (m_picker.isEmpty()) {
            r.outcome = Outcome::NoEligible;
            r.message = kNoEligibleMessage;
            return r;
        }
        m_state = State::Rolling;
        m_shownThisDraw = false;
        refill(kLookahead);
        r.outcome = Outcome::Started;
        return r;
    }
    if (!m_shownThisDraw) {
        r.outcome = Outcome::NothingShown;
        return r;
    }
    return RecordWinner(prize);
}

void DrawEngine::prepare() {
    if (m_state == State::Rolling)
        return;
    if (loadEligible())
        m_queue.clear();
    else
        keepEligibleInQueue();
    refill(kLookahead);
}

void DrawEngine::keepEligibleInQueue() {
    std::deque<RollPhoto> kept;
    qint64 previous = m_currentPhotoNo;
    for (RollPhoto& p : m_queue) {
        // Dropping a photo must not put the same one twice in a row.
        if (!m_picker.contains(p.tpid) || p.tpid == previous)
            continue;
        previous = p.tpid;
        kept.push_back(std::move(p));
    }
    m_queue.swap(kept);
}

bool DrawEngine::loadEligible() {
    Query& q = m_db.qgd;
    q.setSql(QStringLiteral("select tpid,xm,pzpath from pztpb where zjbz= :zjbz and tpid>= 1 "
                            "and tpid<= :tpid order by tpid"));
    q.setParam(QStringLiteral("zjbz"), QStringLiteral("N"));
    q.setParam(QStringLiteral("tpid"), m_highestPhotoNo);
    q.open();
    QVector<RollPhoto> photos;
    photos.reserve(q.rowCount());
    qint64 last = 0;
    for (q.first(); !q.eof(); q.next()) {
        RollPhoto p{q.intField(QStringLiteral("tpid")), q.textField(QStringLiteral("xm")),
                    q.textField(QStringLiteral("pzpath"))};
        if (p.tpid == last)
            continue; // a duplicated number is one photo to the draw
        last = p.tpid;
        photos.push_back(std::move(p));
    }
    q.close();
    bool joined = false;
    for (const RollPhoto& p : photos)
        if (!m_picker.contains(p.tpid)) {
            joined = true;
            break;
        }
    m_picker.reset(std::move(photos));
    return joined;
}

void DrawEngine::refill(int depth) {
    while (int(m_queue.size()) < depth && !m_picker.isEmpty()) {
        const qint64 previous = m_queue.empty() ? m_currentPhotoNo : m_queue.back().tpid;
        m_queue.push_back(m_picker.pick(previous));
    }
}

const RollPhoto& DrawEngine::nextPhoto() {
    refill(kLookahead);
    Q_ASSERT(!m_queue.empty());
    return m_queue.front();
}

QVector<RollPhoto> DrawEngine::upcoming(int count) {
    refill(std::max(count, kLookahead));
    QVector<RollPhoto> out;
    for (int i = 0; i < count && i < int(m_queue.size()); ++i)
        out.push_back(m_queue[size_t(i)]);
    return out;
}

void DrawEngine::markShown() {
    if (m_queue.empty())
        return;
    m_currentPhotoNo = m_queue.front().tpid;
    m_queue.pop_front();
    m_shownThisDraw = true;
}

RollPhoto DrawEngine::PickRollingPhoto() {
    RollPhoto p = nextPhoto();
    markShown();
    return p;
}

DrawEngine::PressResult DrawEngine::RecordWinner(const Prize& prize) {
    PressResult r;
    r.prize = prize.mc;
    r.caption = PrizeCaption(prize.mc, prize.drawn, prize.winners);
    m_state = State::ShowingWinner;
    m_queue.clear();
    const qint64 tpid = m_currentPhotoNo;
    try {
        Transaction tx(m_db.adoacccon);
        // Only a photo that has not won yet can win: the other program may
        // have changed the roster since this draw started.
        m_db.qup.setSql(
            QStringLiteral("update pztpb set zjbz= :zjbz where tpid= :tpid and zjbz= :eligible "));
        m_db.qup.setParam(QStringLiteral("zjbz"), QStringLiteral("Y"));
        m_db.qup.setParam(QStringLiteral("tpid"), tpid);
        m_db.qup.setParam(QStringLiteral("eligible"), QStringLiteral("N"));
        if (m_db.qup.execSql() < 1) {
            m_picker.remove(tpid);
            m_state = State::Idle;
            r.outcome = Outcome::RecordFailed;
            r.message = kAlreadyWonMessage;
            return r; // rolled back
        }
        m_db.qup.setSql(QStringLiteral("select * from pztpb where tpid= :tpid "));
        m_db.qup.setParam(QStringLiteral("tpid"), tpid);
        m_db.qup.open();
        r.winner = {tpid, m_db.qup.textField(QStringLiteral("xm")),
                    m_db.qup.textField(QStringLiteral("pzpath"))};
        m_db.qup.close();
        Query& z = m_db.qzj;
        z.setSql(
            QStringLiteral("insert into cjjlmxb(mc,xm,pzpath,zxnr) values(:mc,:xm,:pzpath,:zxnr)"));
        z.setParam(QStringLiteral("mc"), prize.mc);
        z.setParam(QStringLiteral("xm"), r.winner.xm);
        z.setParam(QStringLiteral("pzpath"), r.winner.pzpath);
        z.setParam(QStringLiteral("zxnr"), prize.zxnr);
        z.execSql();
        z.setSql(QStringLiteral("update cjjlb set yjlrs=yjlrs+ :yjlrs  where mc= :mc  "));
        z.setParam(QStringLiteral("yjlrs"), 1);
        z.setParam(QStringLiteral("mc"), prize.mc);
        z.execSql();
        z.setSql(QStringLiteral("select * from cjjlb where mc= :mc "));
        z.setParam(QStringLiteral("mc"), prize.mc);
        const qint64 drawn = z.openScalar(QStringLiteral("yjlrs"));
        if (drawn == prize.winners) {
            m_db.qup.setSql(QStringLiteral("update cjjlb set wcbz= :wcbz where mc= :mc "));
            m_db.qup.setParam(QStringLiteral("wcbz"), QStringLiteral("Y"));
            m_db.qup.setParam(QStringLiteral("mc"), prize.mc);
            m_db.qup.execSql();
        }
        tx.commit();
    } catch (const DbError& e) {
        qCWarning(lcDraw) << "recording the winner failed:" << e.message();
        m_state = State::Idle;
        r.outcome = Outcome::RecordFailed;
        r.message = e.message();
        r.winner = RollPhoto();
        return r;
    }
    m_picker.remove(tpid);
    r.outcome = Outcome::Recorded;
    return r;
}
