#include "photoimport/photoimport.h"

#include "datastore/dberror.h"
#include "datastore/rosterstore.h"
#include "installpaths/paths.h"
#include "photoimport/importlog.h"
#include "photoimport/photonames.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <optional>
#include <utility>

using ImportFile::Outcome;
using ImportFile::Status;

PhotoImport::PhotoImport(DbSession& db, const QString& installDir,
                         const ImportFile::Options& options, QObject* parent)
    : QObject(parent), m_db(db), m_installDir(installDir), m_options(options) {
}

PhotoImport::~PhotoImport() {
    stopWorkers();
}

void PhotoImport::start(const QStringList& files, SamePicture samePicture) {
    if (m_running)
        return;
    m_samePicture = samePicture;
    m_added.clear();
    m_roster = RosterContent::Snapshot();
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
            e.needsWork = true;
        }
        pending += e.needsWork ? 1 : 0;
    }

    if (pending > 0) {
        try {
            if (m_samePicture == SamePicture::LeaveOut)
                m_roster = RosterContent::Snapshot::Read(m_db);
        } catch (const DbError& err) {
            m_summary.error = err.message();
            finish();
            return;
        }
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
        m_pool = std::make_unique<Imaging::OrderedPool<Checked>>(
            work.size(),
            [this, work](size_t k) {
                const QString temp =
                    m_temp->filePath(QStringLiteral("zhjpg%1.part").arg(work[k].first));
                return check(work[k].second, temp);
            },
            poolOptions);
    }
    QMetaObject::invokeMethod(this, &PhotoImport::drain, Qt::QueuedConnection);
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
            const std::optional<Checked> checked = m_pool->takeReady();
            if (!checked)
                break; // still being prepared; the pool's onReady comes back here
            try {
                record(m_samePicture == SamePicture::LeaveOut ? commit(*checked)
                                                              : commitAnyway(*checked));
            } catch (const DbError& err) {
                m_summary.error = err.message();
                qCWarning(lcImport) << "import stopped at" << e->source << err.message();
                m_draining = false;
                finish();
                return;
            }
        } else {
            record({e->decided, e->decided.status == Status::NotAPicture ? Kind::NotAPicture
                                                                         : Kind::Unreadable});
        }
        ++m_done;
        m_summary.handled = int(m_done);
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

PhotoImport::Checked PhotoImport::check(const QString& source, const QString& tempFile) const {
    Checked c;
    c.prepared.source = source;
    c.digest = RosterContent::Digest(source);
    if (m_samePicture == SamePicture::ImportAnyway) {
        c.prepared = ImportFile::Prepare(source, tempFile, m_options);
        return c;
    }
    c.sameAs = m_roster.find(c.digest, source);
    if (!c.sameAs.isEmpty())
        return c; // nothing to decode
    const QString target = ImportFile::TargetPath(m_installDir, source, m_options);
    const bool taken = m_roster.paths.contains(target);
    if (taken && !m_roster.digestOfPath.value(target).isEmpty()) {
        c.nameTaken = true; // its source was another picture
        return c;
    }
    c.prepared = ImportFile::Prepare(source, tempFile, m_options);
    if (taken && c.prepared.ok) {
        // A photo imported before sources were kept: the same picture gives the same file.
        if (Paths::sameContent(c.prepared.tempFile, target))
            c.sameAs = target;
        else
            c.nameTaken = true;
        QFile::remove(c.prepared.tempFile);
    }
    return c;
}

PhotoImport::Sorted PhotoImport::commit(const Checked& c) {
    Outcome out;
    out.source = c.prepared.source;
    out.status = Status::Duplicate;
    const QString target = ImportFile::TargetPath(m_installDir, out.source, m_options);
    if (!c.sameAs.isEmpty()) {
        out.pzpath = c.sameAs;
        return {out, Kind::AlreadyThere};
    }
    if (c.nameTaken) {
        out.pzpath = target;
        return {out, Kind::SameNameSkipped};
    }
    if (!c.prepared.ok) {
        out.status = Status::Failed;
        out.reason = c.prepared.reason;
        return {out, c.prepared.writeFailed ? Kind::NotWritten : Kind::Unreadable};
    }
    // Earlier files of this batch: the same picture, or the same photo file name.
    RosterStore roster(m_db);
    const QString same = c.digest.isEmpty() ? QString() : roster.pathWithSource(c.digest);
    if (!same.isEmpty() || roster.pathInUse(target)) {
        QFile::remove(c.prepared.tempFile);
        out.pzpath = same.isEmpty() ? target : same;
        return {out, same.isEmpty() ? Kind::SameNameSkipped : Kind::AlreadyThere};
    }
    out = ImportFile::Commit(m_db, m_installDir, c.prepared, m_options);
    if (out.status == Status::Failed)
        return {out, Kind::NotWritten}; // read and prepared: only the writing failed
    if (out.status != Status::Imported)
        return {out, Kind::SameNameSkipped};
    if (!c.digest.isEmpty())
        roster.recordSource(out.pzpath, c.digest);
    if (!out.xm.isEmpty() && roster.nameCount(out.xm) > 1)
        return {out, Kind::SameNameImported};
    return {out, Kind::Imported};
}

PhotoImport::Sorted PhotoImport::commitAnyway(const Checked& c) {
    if (!c.prepared.ok) {
        Outcome out;
        out.source = c.prepared.source;
        out.reason = c.prepared.reason;
        return {out, c.prepared.writeFailed ? Kind::NotWritten : Kind::Unreadable};
    }
    // The usual photo file name, or the first free "_n" variant of it: read
    // inside the row's transaction, so no two rows get the same file.
    const QString fileName = PhotoNames::ImportedFileName(c.prepared.source, m_options.convert);
    const QString installDir = m_installDir;
    const ImportFile::TargetFor freeTarget = [fileName, installDir](DbSession& db, qint64) {
        return ImportFile::FreePhotoPath(db, installDir, fileName);
    };
    const Outcome out = ImportFile::CommitNamed(
        m_db, c.prepared, PhotoNames::NameFromFile(c.prepared.source), freeTarget, m_options);
    if (out.status != Status::Imported)
        return {out, Kind::NotWritten};
    RosterStore roster(m_db);
    if (!c.digest.isEmpty())
        roster.recordSource(out.pzpath, c.digest);
    if (!out.xm.isEmpty() && roster.nameCount(out.xm) > 1)
        return {out, Kind::SameNameImported};
    return {out, Kind::Imported};
}

SameContent PhotoImport::sameContentOf(const Outcome& outcome) const {
    SameContent same;
    same.source = outcome.source;
    same.matchedPath = outcome.pzpath;
    if (const auto it = m_added.constFind(outcome.pzpath); it != m_added.cend()) {
        same.matchedName = it->xm;
        same.matchedSource = it->source;
    } else {
        same.matchedName = m_roster.nameOfPath.value(outcome.pzpath);
    }
    return same;
}

void PhotoImport::record(const Sorted& sorted) {
    const Outcome& outcome = sorted.outcome;
    m_summary.outcomes.push_back(outcome);
    switch (sorted.kind) {
    case Kind::SameNameImported:
        m_summary.sameNameImported.push_back(outcome);
        [[fallthrough]];
    case Kind::Imported:
        ++m_summary.imported;
        m_added.insert(outcome.pzpath, outcome);
        break;
    case Kind::AlreadyThere:
        ++m_summary.alreadyThere;
        ++m_summary.duplicates;
        m_summary.sameContent.push_back(sameContentOf(outcome));
        break;
    case Kind::SameNameSkipped:
        m_summary.sameNameSkipped.push_back(outcome);
        ++m_summary.duplicates;
        break;
    case Kind::NotAPicture:
        ++m_summary.notPictures;
        break;
    case Kind::Unreadable:
    case Kind::NotWritten:
        (sorted.kind == Kind::Unreadable ? m_summary.unreadable : m_summary.notWritten)
            .push_back(outcome);
        m_summary.failed.push_back(outcome);
        qCInfo(lcImport) << "not imported:" << outcome.source << outcome.reason;
        break;
    }
}

QString PhotoImport::sizeProblem(int width, int height) {
    if (width <= 0 || height <= 0)
        return QString();
    const quint64 pixels = quint64(width) * quint64(height);
    if (pixels <= PictureCheck::kPixelLimit)
        return QString();
    return QStringLiteral(
               "自定义像素规格 %1*%2 太大：每张照片将有 %3 万像素，超过本程序能处理的 %4 "
               "万像素。请输入较小的尺寸（例如 1920*1080）。")
        .arg(width)
        .arg(height)
        .arg(pixels / 10000)
        .arg(PictureCheck::kPixelLimit / 10000);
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
