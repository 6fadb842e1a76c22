#include "qxconv/core/batchconverter.h"

#include "imaging/magickenv.h"
#include "imaging/pictureconverter.h"
#include "qxconv/core/batchtext.h"
#include "qxconv/core/filelog.h"
#include "qxconv/core/foldercheck.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QThread>

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

Q_LOGGING_CATEGORY(lcBatch, "vanteo.qxconv.batch", QtWarningMsg)

namespace Qxconv {
namespace {

using Status = Imaging::ConvertResult::Status;

struct Job {
    int position = 0; // in the item list
    QString source;
    QString output;
};

FileOutcome encodeJob(const Job& job, const Imaging::ConvertOptions& options) {
    FileOutcome f;
    f.source = job.source;
    f.output = job.output;
    try {
        const QFileInfo out(job.output);
        if (out.exists() && out.canonicalFilePath() == QFileInfo(job.source).canonicalFilePath()) {
            f.result.status = Status::WriteFailed;
            f.result.reason = QStringLiteral("the output would overwrite the source file");
            return f;
        }
        f.result = Imaging::encodePicture(job.source, options);
        if (f.result.ok())
            f.info = Imaging::describePicture(f.result.data);
    } catch (const std::exception& e) { // e.g. out of memory on a huge picture
        f.result.status = Status::ReadFailed;
        f.result.reason = QString::fromLocal8Bit(e.what());
    }
    return f;
}

// Runs the jobs on `threads` workers and hands each outcome to `take` on the
// calling thread, in job order. Workers stay at most a few jobs ahead.
void runInOrder(const std::vector<Job>& jobs, const Imaging::ConvertOptions& options, int threads,
                const std::function<void(FileOutcome&)>& take) {
    const size_t n = jobs.size(), window = size_t(threads) * 2;
    std::vector<FileOutcome> outcomes(n);
    std::vector<bool> done(n, false);
    std::mutex m;
    std::condition_variable cv;
    size_t next = 0, taken = 0;
    auto worker = [&] {
        for (;;) {
            size_t i;
            {
                std::unique_lock<std::mutex> lock(m);
                cv.wait(lock, [&] { return next >= n || next < taken + window; });
                if (next >= n)
                    return;
                i = next++;
            }
            FileOutcome f = encodeJob(jobs[i], options);
            {
                std::lock_guard<std::mutex> lock(m);
                outcomes[i] = std::move(f);
                done[i] = true;
            }
            cv.notify_all();
        }
    };
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back(worker);
    for (size_t i = 0; i < n; ++i) {
        FileOutcome f;
        {
            std::unique_lock<std::mutex> lock(m);
            cv.wait(lock, [&] { return bool(done[i]); });
            f = std::move(outcomes[i]);
            taken = i + 1;
        }
        cv.notify_all();
        take(f);
    }
    for (auto& w : workers)
        w.join();
}

} // namespace

QString outputPathFor(const QString& source, const QString& outputFolder,
                      Imaging::OutputType type) {
    const QFileInfo info(source);
    const QString base = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
    return WithTrailingBackslash(outputFolder) + base + Imaging::outputExtension(type);
}

BatchResult BatchConverter::run(const BatchRequest& request, const Progress& progress) {
    BatchResult result;
    std::vector<Job> jobs;
    for (int i = 0; i < request.items.size(); ++i) {
        const BatchItem& item = request.items[i];
        if (!item.selected)
            continue;
        if (result.sourceFolder.isEmpty())
            result.sourceFolder = WithTrailingBackslash(QFileInfo(item.path).absolutePath());
        if (QFileInfo(item.path).isFile()) // folders and vanished files give no line
            jobs.push_back({i, item.path,
                            outputPathFor(item.path, request.outputFolder, request.options.type)});
    }
    if (result.sourceFolder.isEmpty())
        return result;
    if (isSameFolder(result.sourceFolder, request.outputFolder)) {
        result.sameFolder = true;
        return result;
    }
    result.started = true;

    int threads = request.threads > 0 ? request.threads : QThread::idealThreadCount();
    threads = std::max(1, std::min(threads, int(jobs.size())));
    Imaging::ensureMagick();
    // With several files at once the cores are already busy; ImageMagick's
    // own threads would only compete with them.
    const unsigned magickThreads = request.magickThreads > 0 ? unsigned(request.magickThreads)
                                   : threads > 1             ? 1u
                                                             : 0u;
    if (magickThreads > 0)
        Imaging::setMagickThreads(magickThreads);

    size_t index = 0;
    runInOrder(jobs, request.options, threads, [&](FileOutcome& f) {
        const Job& job = jobs[index++];
        if (f.result.ok()) {
            f.written = Imaging::saveAtomically(f.output, f.result.data, &f.writeError);
            f.result.data.clear();
        }
        const QStringList lines = fileLogLines(f, request.options);
        (f.written ? result.converted : result.failed) += 1;
        if (!f.written)
            qCInfo(lcBatch) << "not converted:" << f.source << f.result.reason << f.writeError;
        result.lastSource = f.source;
        result.lastOutput = f.written ? f.output : QString();
        result.log << lines;
        if (progress)
            progress(job.position, lines);
    });
    if (magickThreads > 0)
        Imaging::setMagickThreads(0);

    if (!request.logFile.isEmpty()) {
        const QString line = QStringLiteral("Saving Log File as %1").arg(request.logFile);
        result.log << line;
        if (progress)
            progress(-1, {line});
        saveLogFile(request.logFile, result.log, &result.logError);
    }
    return result;
}

} // namespace Qxconv
