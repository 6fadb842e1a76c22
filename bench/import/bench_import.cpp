// Imports 500 photos of 4000 x 3000 with conversion to 480 x 640 into a fresh
// installation, and runs the same batch through mogrify in the same run;
// prints files per second for each and our ratio to mogrify. The generated
// photos are kept in a temporary folder so that later runs start at once.
#include "bench/benchutil.h"
#include "datastore/database.h"
#include "datastore/dbsettings.h"
#include "datastore/schema.h"
#include "datastore/startup.h"
#include "imaging/workgroup.h"
#include "installpaths/paths.h"
#include "photoimport/photoimport.h"
#include "tools/demoart.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kFiles = 500;
const QSize kStored(4000, 3000);
const QSize kTarget(480, 640);

QString photoName(int i) {
    return QStringLiteral("员工%1.jpg").arg(i + 1, 3, 10, QLatin1Char('0'));
}

// The batch, made once and kept between runs.
QStringList cachedPhotos() {
    const QString folder = QDir::temp().filePath(
        QStringLiteral("vanteo-bench-import-%1x%2").arg(kStored.width()).arg(kStored.height()));
    QDir().mkpath(folder);
    QStringList files;
    QVector<int> missing;
    for (int i = 0; i < kFiles; ++i) {
        files << folder + QLatin1Char('/') + photoName(i);
        if (QFileInfo(files.last()).size() == 0)
            missing << i;
    }
    if (!missing.isEmpty()) {
        std::fprintf(stderr, "making %d photos in %s\n", int(missing.size()), qPrintable(folder));
        Imaging::WorkGroup making(Imaging::ThreadBudget::Lane::Convert);
        for (int i : missing)
            making.start([&files, i] {
                const QImage img = DemoArt::portrait(kStored, i);
                const QString part = files[i] + QStringLiteral(".part");
                if (img.save(part, "JPEG", 90)) {
                    QFile::remove(files[i]);
                    QFile::rename(part, files[i]);
                }
            });
        making.waitForDone();
    }
    return files;
}

void warmUp(const QStringList& files) {
    for (const QString& name : files) {
        QFile f(name);
        if (f.open(QIODevice::ReadOnly))
            while (!f.read(1 << 20).isEmpty()) {
            }
    }
}

double filesPerSecond(int files, qint64 ms) {
    return ms > 0 ? files * 1000.0 / double(ms) : 0.0;
}

double ours(const QStringList& files, const QString& root) {
    const QString install = Paths::withTrailingSeparator(root + QStringLiteral("/install"));
    QDir().mkpath(install);
    Schema::createDatabase(Paths::databaseFile(install), DbSettings::databaseKey(install));
    EnsureWorkFolders(install);
    Database database;
    DbSession& db = database.session();
    if (!OpenDrawDatabase(db, install))
        return 0.0;
    ImportFile::Options o;
    o.width = kTarget.width();
    o.height = kTarget.height();
    PhotoImport job(db, install, o);
    QElapsedTimer t;
    t.start();
    job.start(files);
    while (job.isRunning())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const ImportSummary& s = job.summary();
    const qint64 ms = t.elapsed();
    if (s.imported != files.size())
        std::fprintf(stderr, "only %d of %d photos imported (%s)\n", s.imported, int(files.size()),
                     qPrintable(s.error));
    return filesPerSecond(s.imported, ms);
}

// The same conversion by ImageMagick's command line: exact size, point
// sampling, JPEG quality 95.
double mogrify(const QStringList& files, const QString& root) {
    const QString exe = QStandardPaths::findExecutable(QStringLiteral("mogrify"));
    if (exe.isEmpty())
        return 0.0;
    const QString out = root + QStringLiteral("/mogrify");
    QDir().mkpath(out);
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(exe, QStringList{QStringLiteral("-path"), out, QStringLiteral("-filter"),
                             QStringLiteral("point"), QStringLiteral("-resize"),
                             QStringLiteral("%1x%2!").arg(kTarget.width()).arg(kTarget.height()),
                             QStringLiteral("-quality"), QStringLiteral("95")} +
                     files);
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "mogrify failed: %s\n", p.readAllStandardError().constData());
        return 0.0;
    }
    return filesPerSecond(int(files.size()), t.elapsed());
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // the portraits are painted
    const QStringList files = cachedPhotos();
    QTemporaryDir dir;
    warmUp(files);
    const double importRate = ours(files, dir.path());
    warmUp(files);
    const double mogrifyRate = mogrify(files, dir.path());
    BenchUtil::print(QStringLiteral("import_files_per_second"), importRate, "files/s");
    BenchUtil::print(QStringLiteral("import_mogrify_files_per_second"), mogrifyRate, "files/s");
    BenchUtil::print(QStringLiteral("import_ratio_to_mogrify"),
                     mogrifyRate > 0 ? importRate / mogrifyRate : 0.0, "x");
    return 0;
}
