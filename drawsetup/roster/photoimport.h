#pragma once

#include "drawsetup/roster/importfile.h"
#include "imaging/orderedpool.h"

#include <QObject>
#include <QStringList>
#include <QVector>

#include <memory>
#include <vector>

class QTemporaryDir;
class Tdbhouse;

// What a batch import did.
struct ImportSummary {
    int total = 0;
    int imported = 0;
    int duplicates = 0;
    int notPictures = 0;
    QVector<ImportFile::Outcome> failed;   // files that could not be read or written
    QVector<ImportFile::Outcome> outcomes; // every file, in the order given
    QString error;                         // a database failure that ended the batch early
    bool cancelled = false;
};

// A batch import that keeps the window's thread free: pictures are checked,
// converted and copied on worker threads, while the roster rows are written
// one file at a time, in the order the files were given, on the thread that
// owns this object (the database's thread). A file that cannot be decoded is
// reported and skipped; the rest go on.
class PhotoImport : public QObject {
    Q_OBJECT
public:
    PhotoImport(Tdbhouse& db, const QString& installDir, const ImportFile::Options& options,
                QObject* parent = nullptr);
    ~PhotoImport() override;

    void setThreads(int threads) { m_threads = threads; } // 0: one per core

    // Starts the import and returns at once; finished() follows.
    void start(const QStringList& files);
    // Starts the import and waits for it, handling events meanwhile.
    const ImportSummary& run(const QStringList& files);
    // Stops after the file being written; the rest are left out.
    void cancel();

    bool isRunning() const { return m_running; }
    const ImportSummary& summary() const { return m_summary; }

signals:
    void progress(int done, int total);
    void finished();

private:
    struct Entry {
        QString source;
        bool needsWork = false;
        ImportFile::Outcome decided; // when no work is needed
    };

    void drain();
    void finish();
    void stopWorkers();
    void record(const ImportFile::Outcome& outcome);

    Tdbhouse& m_db;
    QString m_installDir;
    ImportFile::Options m_options;
    int m_threads = 0;
    bool m_running = false;
    bool m_draining = false;
    ImportSummary m_summary;
    std::unique_ptr<QTemporaryDir> m_temp;

    std::vector<Entry> m_entries;
    // Prepares the entries that need work, in order, a few ahead of the writing.
    std::unique_ptr<Imaging::OrderedPool<ImportFile::Prepared>> m_pool;
    size_t m_done = 0; // entries written so far
};
