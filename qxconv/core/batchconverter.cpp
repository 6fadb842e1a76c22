/*
 * Converts a batch: run picks the selected items that are files, checks the output folder, then
 * encodes files ahead on an OrderedPool's threads while this thread takes the outcomes in list
 * order. Each outcome is written under a name not yet taken in the batch, and its log lines,
 * counts and failure are collected in a BatchResult. The progress callback gets each file's lines
 * with its item position, or -1 for run-wide lines. cancel may come from another thread: it sets a
 * flag checked between files and, under the mutex, cancels the pool through m_stopWorkers while
 * run has it set.
 */
#include "qxconv/core/batchconverter.h"

#include "imaging/magickenv.h"
#include "imaging/orderedpool.h"
#include "imaging/pictureconverter.h"
#include "qxconv/core/batchtext.h"
#include "qxconv/core/filelog.h"
#include "qxconv/core/foldercheck.h"
#include "qxconv/core/outputnames.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <new>

#include <exception>
#include <optional>
#include <vector>

Q_LOGGING_CATEGORY(lcBatch, "vanteo.qxconv.batch", QtWarningMsg)

namespace Qxconv {
namespace {

using Status = Imaging::ConvertResult::Status;

struct Job {
    int position = 0; // in the item list
    QString source;
};

// Any exception from encoding or describing turns into a ReadFailed result, so one bad file does
// not end the batch; info is filled only after a successful encode.
FileOutcome encodeJob(const Job& job, const Imaging::ConvertOptions& options) {
    FileOutcome f;
    f.source = job.source;
    try {
        f.result = Imaging::encodePicture(job.source, options);
        if (f.result.ok())
            f.info = Imaging::describePicture(f.result.data, f.result.format);
    } catch (const std::bad_alloc&) { // a huge picture
        f.result.status = Status::ReadFailed;
        f.result.reason = Imaging::plainReason(QStringLiteral("memory allocation failed"));
    } catch (const std::exception& e) {
        f.result.status = Status::ReadFailed;
        f.result.reason = Imaging::plainReason(QString::fromLocal8Bit(e.what()));
    }
    return f;
}

// Writes an encoded file under a name no earlier file of the batch has taken.
void writeOutcome(FileOutcome& f, OutputNames& names, const QString& outputFolder,
                  Imaging::OutputType type, bool* stop) {
    const QString wanted = outputPathFor(f.source, outputFolder, type);
    // Even a failed file carries the path it would have had, for its log lines.
    f.output = wanted;
    if (!f.result.ok())
        return; // a file not written takes no name from the ones after it
    // claim may hand back another path when an earlier file took this one, e.g. a.png and a.bmp
    // both wanting base name a; renamedFrom then keeps the wanted path.
    f.output = names.claim(wanted);
    if (f.output != wanted)
        f.renamedFrom = wanted;
    const QFileInfo out(f.output);
    // Canonical paths catch an output that is the source under another spelling; an output that
    // does not exist cannot be the source, so the canonical comparison is skipped.
    if (out.exists() && out.canonicalFilePath() == QFileInfo(f.source).canonicalFilePath()) {
        f.writeError = QStringLiteral("转换后的文件会覆盖原文件");
        // The encoded bytes are dropped on every path once they are no longer needed, so finished
        // files hold no picture data.
        f.result.data.clear();
        return;
    }
    Imaging::SaveError error;
    f.written = Imaging::saveAtomically(f.output, f.result.data, &error);
    f.writeError = error.reason;
    f.result.data.clear();
    *stop = !f.written && error.stopsTheRest;
}

// Encoding failures take precedence over write errors; a damaged picture gets a prefix on its
// reason.
QString failureReason(const FileOutcome& f) {
    if (!f.result.ok())
        return f.result.status == Status::Damaged
                   ? QStringLiteral("图片已损坏：%1").arg(f.result.reason)
                   : f.result.reason;
    return f.writeError;
}

} // namespace

QString outputPathFor(const QString& source, const QString& outputFolder,
                      Imaging::OutputType type) {
    const QFileInfo info(source);
    // A name without a suffix is kept whole; otherwise only the last suffix goes, so "a.b.png"
    // gives "a.b".
    const QString base = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
    return WithTrailingBackslash(outputFolder) + base + Imaging::outputExtension(type);
}

void BatchConverter::cancel() {
    // The flag is set before taking the lock, so the loop in run sees it between files even while
    // the lock is held.
    m_cancelled = true;
    std::lock_guard<std::mutex> lock(m_mutex);
    // m_stopWorkers is set only while run's pool exists.
    if (m_stopWorkers)
        m_stopWorkers();
}

BatchResult BatchConverter::run(const BatchRequest& request, const Progress& progress) {
    BatchResult result;
    std::vector<Job> jobs;
    for (int i = 0; i < request.items.size(); ++i) {
        const BatchItem& item = request.items[i];
        if (!item.selected)
            continue;
        // The source folder comes from the first selected item, even when that item is a folder or
        // has vanished.
        if (result.sourceFolder.isEmpty())
            result.sourceFolder = WithTrailingBackslash(QFileInfo(item.path).absolutePath());
        if (QFileInfo(item.path).isFile()) // folders and vanished files give no line
            jobs.push_back({i, item.path});
    }
    // With nothing selected, the result is returned unstarted and with no log.
    if (result.sourceFolder.isEmpty())
        return result;
    if (request.outputFolder.trimmed().isEmpty()) {
        result.error = QStringLiteral("没有指定转换后图片存放目录");
        return result;
    }
    if (isSameFolder(result.sourceFolder, request.outputFolder)) {
        result.sameFolder = true;
        return result;
    }
    if (!QDir().mkpath(request.outputFolder)) {
        result.error =
            QStringLiteral("无法创建文件夹 %1").arg(QDir::toNativeSeparators(request.outputFolder));
        return result;
    }
    // started is set only once every check before writing has passed.
    result.started = true;

    Imaging::ensureMagick();
    // Files are encoded a few ahead on the pool's threads and written here in
    // list order. The pool keeps ImageMagick to one thread per file while
    // several files run at once, unless the request says otherwise.
    Imaging::OrderedPoolOptions poolOptions;
    poolOptions.threads = request.threads;
    poolOptions.magickThreads = request.magickThreads;
    OutputNames names;
    size_t index = 0;
    {
        Imaging::OrderedPool<FileOutcome> outcomes(
            jobs.size(), [&](size_t i) { return encodeJob(jobs[i], request.options); },
            poolOptions);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // The lambda holds the pool by reference; it is cleared under the same mutex before
            // the pool goes out of scope, so cancel cannot reach a destroyed pool.
            m_stopWorkers = [&outcomes] { outcomes.cancel(); };
        }
        // index counts outcomes taken; the loop ends on cancel, when next gives nothing because
        // every file is done or the pool was cancelled, or after a stopping write error.
        for (; !m_cancelled; ++index) {
            std::optional<FileOutcome> next = outcomes.next();
            if (!next)
                break;
            FileOutcome& f = *next;
            bool stop = false;
            writeOutcome(f, names, request.outputFolder, request.options.type, &stop);
            QStringList lines = fileLogLines(f, request.options);
            (f.written ? result.converted : result.failed) += 1;
            if (!f.written) {
                result.failures.push_back({f.source, failureReason(f)});
                qCInfo(lcBatch) << "not converted:" << f.source << result.failures.last().reason;
            }
            result.lastSource = f.source;
            result.lastOutput = f.written ? f.output : QString();
            if (stop) {
                result.stopReason = f.writeError;
                // The stop notice goes in before the file's last log line.
                lines.insert(lines.size() - 1,
                             QStringLiteral("Conversion stopped: %1 ...").arg(f.writeError));
            }
            result.log << lines;
            if (progress)
                progress(jobs[index].position, lines);
            if (stop) {
                // The break skips the loop's increment, so the stopping file is counted here as
                // visited.
                ++index;
                break;
            }
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopWorkers = nullptr;
        // Cancelled again so that files still being encoded ahead stop before the pool is
        // destroyed.
        outcomes.cancel();
    }
    // A cancel that arrives after the last file has been taken does not count as cancelled. With
    // 10 files and a cancel seen after 4, index is 4 and 6 files are not visited; a stop at the
    // third file leaves 7 not visited and cancelled false.
    result.cancelled = m_cancelled && index < jobs.size();
    result.notVisited = int(jobs.size() - std::min(index, jobs.size()));
    if (result.cancelled) {
        const QString line =
            QStringLiteral("Conversion cancelled: %1 files left out ...").arg(result.notVisited);
        result.log << line << QString();
        if (progress)
            progress(-1, {line, QString()});
    }

    if (!request.logFile.isEmpty()) {
        // The saving line is added to the log before the save, so the saved file holds it too; a
        // failed save is reported in logError.
        const QString line = QStringLiteral("Saving Log File as %1").arg(request.logFile);
        result.log << line;
        if (progress)
            progress(-1, {line});
        saveLogFile(request.logFile, result.log, &result.logError);
    }
    return result;
}

} // namespace Qxconv
