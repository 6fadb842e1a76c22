#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

// The temporary folder of one check-in run, "phototmp/checkin-<id>/", with
// the lock file "phototmp/checkin-<id>.lock" held while the run lives. A run
// that was killed leaves both behind; the next run removes them (its lock is
// stale: its program is gone).
class WorkArea {
public:
    explicit WorkArea(const QString& installDir);
    ~WorkArea();
    WorkArea(const WorkArea&) = delete;
    WorkArea& operator=(const WorkArea&) = delete;

    // Takes the lock and makes the folder. False (and why) when it cannot.
    bool open(QString* error = nullptr);
    void close();

    QString dir() const { return m_dir; }
    QString lockFile() const { return m_lockPath; }

    // Removes the folders and locks of runs whose program is gone. Returns
    // how many runs were cleared.
    static int RemoveStale(const QString& installDir);

private:
    QString m_installDir;
    QString m_dir;
    QString m_lockPath;
    std::unique_ptr<QLockFile> m_lock;
};
