#include "qxconv/core/batchconverter.h"

#include "imaging/magickenv.h"
#include "imaging/orderedpool.h"
#include "imaging/pictureconverter.h"
#include "qxconv/core/batchtext.h"
#include "qxconv/core/filelog.h"
#include "qxconv/core/foldercheck.h"

#include <QFileInfo>
#include <QLoggingCategory>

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
            f.result.reason = QStringLiteral("转换后的文件会覆盖原文件");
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

    Imaging::ensureMagick();
    // Files are encoded a few ahead on the pool's threads and written here in
    // list order. The pool keeps ImageMagick to one thread per file while
    // several files run at once, unless the request says otherwise.
    Imaging::OrderedPoolOptions poolOptions;
    poolOptions.threads = request.threads;
    poolOptions.magickThreads = request.magickThreads;
    {
        Imaging::OrderedPool<FileOutcome> outcomes(
            jobs.size(), [&](size_t i) { return encodeJob(jobs[i], request.options); },
            poolOptions);
        for (size_t index = 0; std::optional<FileOutcome> next = outcomes.next(); ++index) {
            FileOutcome& f = *next;
            const Job& job = jobs[index];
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
        }
    }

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
