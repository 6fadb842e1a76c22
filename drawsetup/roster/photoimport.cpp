#include "drawsetup/roster/photoimport.h"

#include "datastore/dberror.h"
#include "datastore/paths.h"
#include "datastore/rosterstore.h"
#include "drawsetup/roster/photonames.h"
#include "drawsetup/roster/rosterlog.h"
#include "imaging/magickenv.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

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
    m_nextWork = 0;
    m_done = 0;
    m_stop = false;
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
            e.decided.reason = QStringLiteral("the file does not exist");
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
        e.ready = !e.needsWork;
        pending += e.needsWork ? 1 : 0;
    }

    if (pending > 0) {
        const QString tmpRoot = Paths::workFolder(m_installDir, QStringLiteral("phototmp"));
        m_temp = std::make_unique<QTemporaryDir>(tmpRoot + QStringLiteral("import-XXXXXX"));
        if (!m_temp->isValid())
            m_temp = std::make_unique<QTemporaryDir>(); // phototmp missing or read-only
        int threads = m_threads > 0 ? m_threads : QThread::idealThreadCount();
        threads = std::max(1, std::min(threads, pending));
        m_window = size_t(threads) * 4;
        // The workers keep every core busy; ImageMagick's own threads would
        // only compete with them.
        if (threads > 1)
            Imaging::setMagickThreads(1);
        for (int t = 0; t < threads; ++t)
            m_workers.emplace_back([this] { work(); });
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

void PhotoImport::work() {
    for (;;) {
        size_t i;
        QString source, temp;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            for (;;) {
                while (m_nextWork < m_entries.size() && !m_entries[m_nextWork].needsWork)
                    ++m_nextWork;
                if (m_stop || m_nextWork >= m_entries.size())
                    return;
                if (m_nextWork < m_done + m_window)
                    break;
                m_wake.wait(lock);
            }
            i = m_nextWork++;
            source = m_entries[i].source;
        }
        temp = m_temp->filePath(QStringLiteral("zhjpg%1.part").arg(i));
        ImportFile::Prepared p = ImportFile::Prepare(source, temp, m_options);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_entries[i].prepared = std::move(p);
            m_entries[i].ready = true;
        }
        QMetaObject::invokeMethod(this, &PhotoImport::drain, Qt::QueuedConnection);
    }
}

void PhotoImport::drain() {
    if (!m_running || m_draining)
        return;
    m_draining = true;
    for (;;) {
        Entry* e = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_done < m_entries.size() && m_entries[m_done].ready)
                e = &m_entries[m_done];
        }
        if (!e)
            break;
        if (e->needsWork) {
            try {
                record(ImportFile::Commit(m_db, m_installDir, e->prepared, m_options));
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
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_done;
        }
        m_wake.notify_all();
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
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    const bool hadWorkers = !m_workers.empty();
    for (std::thread& t : m_workers)
        t.join();
    m_workers.clear();
    if (hadWorkers)
        Imaging::setMagickThreads(0);
    m_temp.reset(); // removes what was prepared but not written
}

void PhotoImport::finish() {
    stopWorkers();
    m_running = false;
    emit finished();
}
