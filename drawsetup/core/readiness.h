#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include <atomic>
#include <memory>

class DbSession;

// Whether the draw can start: enough participants for the prizes, every photo
// readable, background, photo-frame picture, music and winner sound present,
// the draw screen's program there. Each problem in plain words, with what to do.
namespace Readiness {

struct Problem {
    QString what;              // what is wrong
    QString todo;              // what to do about it
    bool blocksLaunch = false; // the draw screen cannot be started at all
};

// Everything but the photos' readability, from the database, the files it
// names and the programs' folder (the database's thread).
// Throws DbError.
QVector<Problem> CheckSetup(DbSession& db, const QString& programDir);

// The roster's photo files (the database's thread). Throws DbError.
QStringList PhotoPaths(DbSession& db);
// Those of the files that cannot be read as pictures (header read; any
// thread, one file after the other); gives up early once *stop is set.
QStringList UnreadablePhotos(const QStringList& paths, const std::atomic<bool>* stop = nullptr);
// The problem the unreadable photos make; none when the list is empty.
QVector<Problem> PhotoProblems(const QStringList& unreadable);

// All problems, one paragraph each; kReady when there are none.
QString Text(const QVector<Problem>& problems);
inline const QString kReady = QStringLiteral("检查完毕，一切就绪，可以开始抽奖。");

// The whole check without holding up the window: start() reads the setup
// and the roster (the database's thread; throws DbError), the photos are
// read on the budget's check lane, and finished() brings every problem, the
// photos' first. One check at a time; destroying it waits for the reads.
class Check : public QObject {
    Q_OBJECT
public:
    explicit Check(QObject* parent = nullptr);
    ~Check() override;

    void start(DbSession& db, const QString& programDir);
    bool isRunning() const { return m_running; }

signals:
    void finished(const QVector<Readiness::Problem>& problems);

private:
    struct Reads;
    void deliver();

    std::shared_ptr<Reads> m_reads;
    QVector<Problem> m_setup;
    bool m_running = false;
};

} // namespace Readiness
