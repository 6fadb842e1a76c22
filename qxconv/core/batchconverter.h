#pragma once

#include "imaging/convertoptions.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <mutex>

namespace Qxconv {

// One entry of the source list: a file or a folder, selected or not.
struct BatchItem {
    QString path;
    bool selected = true;
};

struct BatchRequest {
    QList<BatchItem> items; // in list order
    QString outputFolder;   // as typed; a missing closing separator is fine; made when missing
    Imaging::ConvertOptions options;
    QString logFile;       // empty: keep no log file
    int threads = 0;       // files converted at once; 0: one per core
    int magickThreads = 0; // ImageMagick's threads per file; 0: 1 when files run at once
};

// A file that was not converted, and why.
struct BatchFailure {
    QString source;
    QString reason;
};

struct BatchResult {
    bool started = false;    // false: nothing selected, the same-folder stop, or `error`
    bool sameFolder = false; // stopped: the output folder is the source folder
    QString error;           // why the batch could not start (no output folder, ...)
    QString sourceFolder;    // folder of the first selected item, with separator
    int converted = 0;
    int failed = 0;
    QList<BatchFailure> failures; // in list order
    QString stopReason;           // set when a write error ended the batch early
    bool cancelled = false;
    int notVisited = 0; // files left out by a stop or a cancel
    QStringList log;
    QString logError;   // why the log file could not be written
    QString lastSource; // last file visited, and its output when written
    QString lastOutput;
};

// Converts the selected files of a list into the output folder. Files are
// converted on several threads, but the files are written, logged and
// reported in list order; a file that fails is logged and the rest go on,
// unless its folder is gone or the disk is full: then the batch stops there.
// No output of a batch overwrites another output of the same batch.
class BatchConverter {
public:
    // Called on the caller's thread after each file: its position in the
    // item list and its log lines. The final "Saving Log File as" line
    // comes with position -1.
    using Progress = std::function<void(int position, const QStringList& lines)>;

    BatchResult run(const BatchRequest& request, const Progress& progress = {});
    // Any thread: no further file is written; run() returns soon.
    void cancel();

private:
    std::atomic<bool> m_cancelled{false};
    std::mutex m_mutex;
    std::function<void()> m_stopWorkers; // while run() runs
};

// Full path of the output of `source`: its name with the last extension
// replaced by (or, without one, followed by) the output extension.
QString outputPathFor(const QString& source, const QString& outputFolder, Imaging::OutputType type);

} // namespace Qxconv
