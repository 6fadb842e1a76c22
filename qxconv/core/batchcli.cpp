/*
 * Turns a command line into a batch conversion and reports on two streams. Help goes to out with
 * status 0; parse errors and the converter's setup refusals go to err with status 2. While the
 * batch runs, each file's log lines go to out as they arrive, and with progressLine a counter line
 * is rewritten in place on err. Afterwards, failures, an early stop and a log-save problem are
 * printed, and the status is 1 if any file failed or was left out.
 */
#include "qxconv/core/batchcli.h"

#include "qxconv/core/batchconverter.h"
#include "qxconv/core/commandline.h"

#include <QDir>
#include <QFileInfo>

namespace Qxconv {
namespace {

void put(std::FILE* f, const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    // Text is written in the local 8-bit encoding, with no newline added.
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f);
}

const char* const kSameFolder =
    "Input path and output path are the same.  Output files will overwrite input files!";

} // namespace

int runCommandLine(const QStringList& arguments, std::FILE* out, std::FILE* err,
                   bool progressLine) {
    const CommandLine c = parseCommandLine(arguments);
    if (c.help) {
        put(out, commandLineHelp());
        return 0;
    }
    if (!c.error.isEmpty()) {
        put(err, QStringLiteral("qxconv: %1\nTry qxconv --help.\n").arg(c.error));
        return 2;
    }
    const BatchRequest& r = c.request;
    int files = 0;
    // The total for the progress line and the summary counts the items that are files at this
    // moment.
    for (const BatchItem& item : r.items)
        files += QFileInfo(item.path).isFile() ? 1 : 0;
    int done = 0;
    const BatchResult result = BatchConverter().run(r, [&](int position, const QStringList& lines) {
        for (const QString& line : lines)
            put(out, line + QLatin1Char('\n'));
        // Flushed after each file so the log appears while the batch is still running.
        std::fflush(out);
        // Position -1 marks run-wide lines such as the cancel or log-save lines, which do not
        // advance the counter; "\r" returns to the start of the line and "\x1b[K" erases what an
        // older, longer name left, e.g. "3/10 a.png".
        if (progressLine && position >= 0)
            put(err, QStringLiteral("\r%1/%2 %3\x1b[K")
                         .arg(++done)
                         .arg(files)
                         .arg(QFileInfo(r.items[position].path).fileName()));
    });
    // The progress line is ended only if it was drawn.
    if (progressLine && done > 0)
        put(err, QStringLiteral("\n"));
    // This and the error below are the converter's refusals before any file is touched.
    if (result.sameFolder) {
        put(err, QStringLiteral("qxconv: %1\n").arg(QString::fromLatin1(kSameFolder)));
        return 2;
    }
    if (!result.error.isEmpty()) {
        put(err, QStringLiteral("qxconv: %1\n").arg(result.error));
        return 2;
    }
    for (const BatchFailure& f : result.failures)
        put(err, QStringLiteral("%1: %2\n").arg(QDir::toNativeSeparators(f.source), f.reason));
    if (result.notVisited > 0)
        put(err, QStringLiteral("qxconv: stopped, %1 files not converted: %2\n")
                     .arg(result.notVisited)
                     .arg(result.stopReason));
    if (!result.logError.isEmpty())
        put(err, QStringLiteral("qxconv: cannot save the log file %1: %2\n")
                     .arg(r.logFile, result.logError));
    if (progressLine)
        put(err, QStringLiteral("%1 of %2 files converted\n").arg(result.converted).arg(files));
    // An early stop counts as failure even when every file it reached was converted.
    return result.failed > 0 || result.notVisited > 0 ? 1 : 0;
}

} // namespace Qxconv
