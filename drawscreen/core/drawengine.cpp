#include "drawscreen/core/drawengine.h"

#include "datastore/database.h"
#include "datastore/dberror.h"
#include "datastore/drawlogstore.h"
#include "datastore/rosterstore.h"
#include "datastore/winnerstore.h"

#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <algorithm>

Q_LOGGING_CATEGORY(lcDraw, "vanteo.draw", QtWarningMsg)

const QString DrawEngine::kCapacityMessage =
    QStringLiteral("奖项总人数大于照片人数，请增加照片人数！");
const QString DrawEngine::kAllDrawnCaption = QStringLiteral("全部奖项已抽完");
const QString DrawEngine::kNoEligibleMessage =
    QStringLiteral("没有可以抽取的照片了（未中奖的照片编号不在名单范围内），请检查照片名单！");
const QString DrawEngine::kAlreadyWonMessage =
    QStringLiteral("这张照片已经中过奖，本次没有记录中奖者，请重新抽取！");
const QString DrawEngine::kPrizeChangedMessage =
    QStringLiteral("抽取时奖项被修改或删除了，本次没有记录中奖者，请重新抽取！");
const QString DrawEngine::kSavingCaption = QStringLiteral("正在保存…");

QString DrawEngine::fewerNote(int batch, bool lastOfPrize) {
    return lastOfPrize ? QStringLiteral("本次抽取 %1 人：本奖项只剩 %1 个名额").arg(batch)
                       : QStringLiteral("本次抽取 %1 人：只剩 %1 人可以中奖").arg(batch);
}
const QString DrawEngine::kSaveFailedMessage =
    QStringLiteral("中奖结果没能保存：另一个程序一直占用着抽奖数据库（例如设置程序正在导入照片）。"
                   "本次没有记录中奖者，请关闭那个操作后重新抽取。");

namespace {
constexpr int kLookahead = 12;
}

DrawEngine::DrawEngine(DbSession& db, QRandomGenerator* rng)
    : m_db(db), m_rng(rng ? rng : QRandomGenerator::system()), m_picker(m_rng) {
}

QString DrawEngine::PrizeCaption(const QString& mc, qint64 drawn, qint64 winners) {
    return mc + QLatin1Char('(') + QString::number(drawn + 1) + QLatin1Char('/') +
           QString::number(winners) + QLatin1Char(')');
}

bool DrawEngine::currentPrize(PrizeProgress* prize) {
    return PrizeStore(m_db).current(prize);
}

QString DrawEngine::startupCaption() {
    PrizeProgress p;
    if (!currentPrize(&p) || p.prize.winners == 0)
        return QString();
    return PrizeCaption(p.prize.mc, p.drawn, p.prize.winners);
}

DrawEngine::PressResult DrawEngine::press() {
    PressResult r;
    if (m_state == State::Finishing || m_state == State::Saving) {
        r.outcome = Outcome::NothingShown; // the screen is still coming to rest
        return r;
    }
    const qint64 needed = PrizeStore(m_db).totalWinners();
    const qint64 photos = RosterStore(m_db).highestNumber();
    if (photos < needed) {
        r.outcome = Outcome::CapacityFailed;
        r.message = kCapacityMessage;
        return r;
    }
    // Everyone in the roster now, whichever program added them and when
    // (the check-in adds people while the screen is open).
    if (m_state != State::Rolling)
        m_highestPhotoNo = photos;
    PrizeProgress prize;
    if (!currentPrize(&prize)) {
        m_state = State::AllDrawn;
        m_queue.clear();
        r.outcome = Outcome::AllDrawn;
        r.caption = kAllDrawnCaption;
        return r;
    }
    r.prize = prize.prize.mc;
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
        // On record before the first photo rolls: who could win this draw.
        DrawLogStore(m_db).appendStart(prize.prize.mc, m_picker.numbers(), m_highestPhotoNo);
        // A prize set to several winners per press draws them together: as
        // many as it has left, and as there are people who can still win.
        const qint64 left = prize.prize.winners - prize.drawn;
        m_batch = int(std::max<qint64>(
            1, std::min<qint64>({prize.prize.perPress, left, qint64(m_picker.size())})));
        if (m_batch < prize.prize.perPress)
            r.note = fewerNote(m_batch, left <= m_picker.size());
        r.batch = m_batch;
        m_state = State::Rolling;
        m_shownThisDraw = false;
        refill(kLookahead);
        r.caption = PrizeCaption(prize.prize.mc, prize.drawn + m_batch - 1, prize.prize.winners);
        r.outcome = Outcome::Started;
        return r;
    }
    return stop(prize);
}

DrawEngine::PressResult DrawEngine::stop(const PrizeProgress& prize) {
    if (m_batch > 1) {
        // Several winners: drawn at the press, uniformly and without
        // replacement from everyone who can still win. No more than the
        // prize has left now: a void or a restore behind the roll changes it.
        const qint64 left = prize.prize.winners - prize.drawn;
        const int count = int(std::max<qint64>(1, std::min<qint64>(m_batch, left)));
        QVector<qint64> tpids;
        for (const RollPhoto& p : m_picker.sample(count))
            tpids << p.tpid;
        return RecordWinners(prize, tpids);
    }
    if (!m_untargetableFinish) {
        if (!m_shownThisDraw) {
            PressResult r;
            r.caption = PrizeCaption(prize.prize.mc, prize.drawn, prize.prize.winners);
            r.prize = prize.prize.mc;
            r.outcome = Outcome::NothingShown;
            return r;
        }
        return RecordWinners(prize, {m_currentPhotoNo});
    }
    // The winner comes from the random source now, uniform over everyone
    // who can win: what the screen shows at this moment plays no part.
    return RecordWinners(prize, {m_picker.pick(-1).tpid});
}

DrawEngine::PressResult DrawEngine::retrySave() {
    if (m_state != State::Saving) {
        PressResult r;
        r.outcome = Outcome::NothingShown;
        return r;
    }
    return RecordWinners(m_savePrize, m_saveTpids);
}

void DrawEngine::giveUpSave() {
    if (m_state == State::Saving)
        m_state = State::Idle;
}

void DrawEngine::finishShown() {
    if (m_state != State::Finishing)
        return;
    m_currentPhotoNo = m_finishTpid;
    m_state = State::ShowingWinner;
}

void DrawEngine::prepare() {
    if (m_state == State::Rolling || m_state == State::Finishing)
        return;
    // Newcomers roll too; with nothing committed since the roster was last
    // read there is nobody new, and nothing to ask.
    RosterStore roster(m_db);
    const DataStamp stamp = roster.changeStamp();
    if (!stamp.isValid() || stamp != m_eligibleStamp)
        m_highestPhotoNo = roster.highestNumber();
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
    // Nothing committed since the last read, here or by another program: the
    // set read then still stands, and a start press reads nothing again.
    RosterStore roster(m_db);
    const DataStamp stamp = roster.changeStamp();
    if (stamp.isValid() && stamp == m_eligibleStamp && m_eligibleHighest == m_highestPhotoNo)
        return false;
    QVector<RollPhoto> photos = roster.eligible(m_highestPhotoNo);
    m_eligibleStamp = stamp;
    m_eligibleHighest = m_highestPhotoNo;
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

void DrawEngine::markShownMany(const QVector<qint64>& tpids) {
    for (qint64 tpid : tpids)
        markShown(tpid);
}

void DrawEngine::markShown(qint64 tpid) {
    const auto it = std::find_if(m_queue.begin(), m_queue.end(),
                                 [tpid](const RollPhoto& p) { return p.tpid == tpid; });
    if (it == m_queue.end())
        return;
    m_currentPhotoNo = tpid;
    m_queue.erase(it);
    m_shownThisDraw = true;
}

RollPhoto DrawEngine::PickRollingPhoto() {
    RollPhoto p = nextPhoto();
    markShown();
    return p;
}

DrawEngine::PressResult DrawEngine::RecordWinners(const PrizeProgress& prize,
                                                  const QVector<qint64>& tpids) {
    PressResult r;
    r.prize = prize.prize.mc;
    r.caption = PrizeCaption(prize.prize.mc, prize.drawn + tpids.size() - 1, prize.prize.winners);
    m_state = State::ShowingWinner;
    m_queue.clear();
    try {
        // Each attempt waits a moment for another program's lock; the screen
        // says it is saving and tries again instead of standing still.
        SetBusyTimeout(m_db, kSaveAttemptMs);
        const auto restoreTimeout =
            qScopeGuard([this] { SetBusyTimeout(m_db, DatabaseBusyTimeoutMs()); });
        QVector<PhotoRef> stored;
        const WinnerStore::Recorded done =
            WinnerStore(m_db).recordBatch(prize.prize, tpids, &stored);
        if (done == WinnerStore::Recorded::PrizeChanged) {
            m_state = State::Idle; // the next press reads the prizes again
            r.outcome = Outcome::RecordFailed;
            r.message = kPrizeChangedMessage;
            return r;
        }
        if (done == WinnerStore::Recorded::AlreadyWon) {
            for (qint64 tpid : tpids)
                m_picker.remove(tpid);     // won meanwhile, or drawn with one who did
            m_eligibleStamp = DataStamp(); // the next press reads who can win again
            m_state = State::Idle;
            r.outcome = Outcome::RecordFailed;
            r.message = kAlreadyWonMessage;
            return r;
        }
        r.winners = stored;
    } catch (const DbError& e) {
        if (IsBusyError(e.code())) {
            m_state = State::Saving;
            m_savePrize = prize;
            m_saveTpids = tpids;
            r.outcome = Outcome::Saving;
            r.caption = kSavingCaption;
            return r;
        }
        qCWarning(lcDraw) << "recording the winners failed:" << e.message();
        m_state = State::Idle;
        r.outcome = Outcome::RecordFailed;
        r.message = e.message();
        return r;
    }
    for (qint64 tpid : tpids)
        m_picker.remove(tpid);
    r.winner = r.winners.value(0);
    r.outcome = Outcome::Recorded;
    if (m_untargetableFinish) {
        // The winners are stored; the roll slows down and comes to rest on them.
        m_state = State::Finishing;
        m_finishTpid = r.winner.tpid;
        r.finishMs = kFinishMinMs + int(m_rng->bounded(kFinishMaxMs - kFinishMinMs + 1));
    }
    return r;
}
