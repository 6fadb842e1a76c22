#pragma once

#include "imaging/orderedpool.h"
#include "photoimport/importfile.h"
#include "photoimport/rostercontent.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVector>

#include <memory>
#include <vector>

class QTemporaryDir;
class DbSession;

// A file left out because its picture is a roster photo already, and whose
// photo that is.
struct SameContent {
    QString source;        // the file left out
    QString matchedPath;   // the roster photo of the same picture
    QString matchedName;   // the name of that photo's person; empty when not known
    QString matchedSource; // the file of this batch that photo came from; empty
                           // when the photo was in the roster before the batch
};

// What a batch import did.
struct ImportSummary {
    int total = 0;
    int imported = 0;     // new roster rows, those of sameNameImported included
    int duplicates = 0;   // left out as in the roster already: alreadyThere + sameNameSkipped
    int alreadyThere = 0; // the same picture is a roster photo (pzpath: that photo)
    int notPictures = 0;
    // The alreadyThere files, each with the roster entry it equals (a photo
    // added earlier in the same batch included), in the order given.
    QVector<SameContent> sameContent;
    // Another picture owns the photo file name this one would get (pzpath: that photo).
    QVector<ImportFile::Outcome> sameNameSkipped;
    // Imported, while the roster had someone of that name already.
    QVector<ImportFile::Outcome> sameNameImported;
    QVector<ImportFile::Outcome> unreadable; // could not be read or decoded (reason)
    QVector<ImportFile::Outcome> notWritten; // read, but not written: the system's reason
    QVector<ImportFile::Outcome> failed;     // unreadable and notWritten together, in order
    QVector<ImportFile::Outcome> outcomes;   // every file, in the order given
    QString error;                           // a database failure that ended the batch early
    bool cancelled = false;
    int handled = 0; // files dealt with before the end (fewer than total when cancelled)
};

// A batch import that keeps the window's thread free: pictures are checked,
// converted and copied on worker threads, while the roster rows are written
// one file at a time, in the order the files were given, on the thread that
// owns this object (the database's thread). A file that cannot be decoded is
// reported and skipped; the rest go on.
class PhotoImport : public QObject {
    Q_OBJECT
public:
    PhotoImport(DbSession& db, const QString& installDir, const ImportFile::Options& options,
                QObject* parent = nullptr);
    ~PhotoImport() override;

    void setThreads(int threads) { m_threads = threads; } // 0: the conversion lane's

    // What happens to a file whose picture is a roster photo already.
    enum class SamePicture {
        LeaveOut,     // reported in sameContent, no row
        ImportAnyway, // a person of its own: the content is not compared, and a
                      // photo file name that is taken gets "_2", "_3", ...
    };

    // Starts the import and returns at once; finished() follows.
    void start(const QStringList& files, SamePicture samePicture = SamePicture::LeaveOut);
    // Stops after the file being written (its row and photo are whole); the
    // rest are left out. finished() follows at once.
    void cancel();

    bool isRunning() const { return m_running; }
    const ImportSummary& summary() const { return m_summary; }

    // Why a custom conversion size cannot be used, in plain words; empty
    // when it can (a size of 0 keeps the picture's own size).
    static QString sizeProblem(int width, int height);

signals:
    void progress(int done, int total);
    void finished();

private:
    // A prepared file and what its content says about the roster.
    struct Checked {
        ImportFile::Prepared prepared;
        QString digest;         // of the source file
        QString sameAs;         // the roster photo that is this picture
        bool nameTaken = false; // another picture has the photo file name already
    };
    enum class Kind {
        Imported,
        SameNameImported,
        AlreadyThere,
        SameNameSkipped,
        NotAPicture,
        Unreadable,
        NotWritten
    };
    struct Sorted {
        ImportFile::Outcome outcome;
        Kind kind;
    };
    Checked check(const QString& source, const QString& tempFile) const;
    Sorted commit(const Checked& checked);
    // commit() of a file imported whatever its content.
    Sorted commitAnyway(const Checked& checked);
    SameContent sameContentOf(const ImportFile::Outcome& outcome) const;

    struct Entry {
        QString source;
        bool needsWork = false;
        ImportFile::Outcome decided; // when no work is needed
    };

    void drain();
    void finish();
    void stopWorkers();
    void record(const Sorted& sorted);

    DbSession& m_db;
    QString m_installDir;
    ImportFile::Options m_options;
    RosterContent::Snapshot m_roster; // read at start; only read while workers run
    SamePicture m_samePicture = SamePicture::LeaveOut;
    QHash<QString, ImportFile::Outcome> m_added; // this batch's new photos, by path
    int m_threads = 0;
    bool m_running = false;
    bool m_draining = false;
    ImportSummary m_summary;
    std::unique_ptr<QTemporaryDir> m_temp;

    std::vector<Entry> m_entries;
    // Prepares the entries that need work, in order, a few ahead of the writing.
    std::unique_ptr<Imaging::OrderedPool<Checked>> m_pool;
    size_t m_done = 0; // entries written so far
};
