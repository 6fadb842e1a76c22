#include "drawsetup/roster/photoimport.h"

#include "datastore/dberror.h"
#include "datastore/paths.h"
#include "datastore/rosterstore.h"
#include "drawsetup/roster/photonames.h"
#include "drawsetup/roster/rosterlog.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <optional>
#include <utility>

using ImportFile::Outcome;
using ImportFile::Status;

PhotoImport::PhotoImport(Tdbhouse& db, const QString& installDir,
                         const ImportFile::Options& options, QObject* parent)
    : QObject(parent), m_db(db), m_installDir(installDir), m_options(options) {
}

PhotoImport::~PhotoImport() {
    stopWorkers();
}

void PhotoImport::start(const QStringList& files) {
    if (m_running)
        return;
    m_summary = ImportSummary();
    m_summary.total = int(files.size());
    m_entries.clear();
    m_entries.resize(size_t(files.size()));
    m_done = 0;
    m_running = true;

    // Decide what needs no decoding at once: files of other types, and files
    // whose photo is already in the roster.
    QSet<QString> inRoster;
    int pending = 0;
    for (int i = 0; i < files.size(); ++i) {
        Entry& e = m_entries[size_t(i)];
        e.source = files[i];
        e.decided.source = files[i];
        if (!PhotoNames::IsImportable(files[i])) {
            e.decided.status = Status::NotAPicture;
        } else if (!QFileInfo(files[i]).isFile()) {
            e.decided.status = Status::Failed;
            e.decided.reason = QStringLiteral("文件不存在");
        } else {
            try {
                const QString target = ImportFile::TargetPath(m_installDir, files[i], m_options);
                if (RosterStore(m_db).pathInUse(target))
                    e.decided.status = Status::Duplicate;
                else
                    e.needsWork = true;
            } catch (const DbError& err) {
                m_summary.error = err.message();
                finish();
                return;
            }
        }
        pending += e.needsWork ? 1 : 0;
    }

    if (pending > 0) {
        const QString tmpRoot = Paths::workFolder(m_installDir, QStringLiteral("phototmp"));
        m_temp = std::make_unique<QTemporaryDir>(tmpRoot + QStringLiteral("import-XXXXXX"));
        if (!m_temp->isValid())
            m_temp = std::make_unique<QTemporaryDir>(); // phototmp missing or read-only
        // The entries to prepare, with their place in the list (which names their temporary file).
        std::vector<std::pair<size_t, QString>> work;
        for (size_t i = 0; i < m_entries.size(); ++i)
            if (m_entries[i].needsWork)
                work.emplace_back(i, m_entries[i].source);
        // One file per core; the pool keeps ImageMagick's own threads from
        // competing with them.
        Imaging::OrderedPoolOptions poolOptions;
        poolOptions.threads = m_threads;
        poolOptions.lookAhead = Imaging::OrderedWorkers::threadsFor(m_threads, work.size()) * 4;
        poolOptions.onReady = [this] {
            QMetaObject::invokeMethod(this, &PhotoImport::drain, Qt::QueuedConnection);
        };
        m_pool = std::make_unique<Imaging::OrderedPool<ImportFile::Prepared>>(
            work.size(),
            [this, work](size_t k) {
                const QString temp =
                    m_temp->filePath(QStringLiteral("zhjpg%1.part").arg(work[k].first));
                return ImportFile::Prepare(work[k].second, temp, m_options);
            },
            poolOptions);
    }
    QMetaObject::invokeMethod(this, &PhotoImport::drain, Qt::QueuedConnection);
}

const ImportSummary& PhotoImport::run(const QStringList& files) {
    QEventLoop loop;
    connect(this, &PhotoImport::finished, &loop, &QEventLoop::quit);
    start(files);
    if (m_running)
        loop.exec();
    return m_summary;
}

void PhotoImport::cancel() {
    if (!m_running)
        return;
    m_summary.cancelled = true;
    finish();
}

void PhotoImport::drain() {
    if (!m_running || m_draining)
        return;
    m_draining = true;
    while (m_done < m_entries.size()) {
        Entry* e = &m_entries[m_done];
        if (e->needsWork) {
            const std::optional<ImportFile::Prepared> prepared = m_pool->takeReady();
            if (!prepared)
                break; // still being prepared; the pool's onReady comes back here
            try {
                record(ImportFile::Commit(m_db, m_installDir, *prepared, m_options));
            } catch (const DbError& err) {
                m_summary.error = err.message();
                qCWarning(lcRoster) << "import stopped at" << e->source << err.message();
                m_draining = false;
                finish();
                return;
            }
        } else {
            record(e->decided);
        }
        ++m_done;
        emit progress(int(m_done), m_summary.total);
        if (!m_running) { // cancelled from a slot of progress()
            m_draining = false;
            return;
        }
    }
    m_draining = false;
    if (m_done == m_entries.size())
        finish();
}

void PhotoImport::record(const Outcome& outcome) {
    m_summary.outcomes.push_back(outcome);
    switch (outcome.status) {
    case Status::Imported:
        ++m_summary.imported;
        break;
    case Status::Duplicate:
        ++m_summary.duplicates;
        break;
    case Status::NotAPicture:
        ++m_summary.notPictures;
        break;
    case Status::Failed:
        m_summary.failed.push_back(outcome);
        qCInfo(lcRoster) << "not imported:" << outcome.source << outcome.reason;
        break;
    }
}

void PhotoImport::stopWorkers() {
    m_pool.reset(); // cancels: no file starts any more, the running ones finish
    m_temp.reset(); // removes what was prepared but not written
}

void PhotoImport::finish() {
    stopWorkers();
    m_running = false;
    emit finished();
}
