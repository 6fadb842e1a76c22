// Converts 40 photos of 4000 x 3000 to JPEG fitted in 800 x 600 at quality 85,
// with the converter's command line (qxconv --batch, beside this program) and
// with mogrify and vipsthumbnail on the same files, and prints files per
// second for each and our ratio to each. On a machine others are busy with,
// files per second say little about two cores, so the CPU time each takes
// per file is printed too, with the same ratios. Before them, the peak memory
// of a batch to GIF and of a batch of hostile files among good photos (goal:
// under 300 MB), each measured in a child of its own.
#include "tests/qxconv/fixtures.h"

#include <Magick++.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int kFiles = 40, kWidth = 4000, kHeight = 3000, kGifFiles = 6;

// A photo-like picture: smooth shapes under fine grain, shifted per file.
std::vector<unsigned char> photoPixels(int shift) {
    std::vector<double> sx(kWidth), cx(kWidth), cy(kHeight), sy(kHeight);
    for (int x = 0; x < kWidth; ++x) {
        sx[x] = std::sin((x + shift * 37) / 180.0);
        cx[x] = std::cos((x + shift * 53) / 230.0);
    }
    for (int y = 0; y < kHeight; ++y) {
        cy[y] = std::cos((y + shift * 11) / 140.0);
        sy[y] = std::sin((y + shift * 29) / 90.0);
    }
    std::vector<unsigned char> px(size_t(kWidth) * kHeight * 3);
    quint32 seed = quint32(shift) * 2654435761u + 1;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            unsigned char* p = &px[(size_t(y) * kWidth + x) * 3];
            const int base[3] = {int(128 + 90 * sx[x] * cy[y]), int(128 + 40 * (sx[x] + sy[y])),
                                 int(128 + 35 * (cx[x] + sy[y]))};
            for (int c = 0; c < 3; ++c) {
                seed = seed * 1664525u + 1013904223u;
                const int grain = int(seed >> 26) - 32; // -32 .. 31
                p[c] = static_cast<unsigned char>(std::clamp(base[c] + grain, 0, 255));
            }
        }
    return px;
}

void makePhotos(const QString& folder) {
    for (int i = 0; i < kFiles; ++i) {
        const std::vector<unsigned char> px = photoPixels(i);
        Magick::Image image;
        image.read(kWidth, kHeight, "RGB", MagickCore::CharPixel, px.data());
        image.magick("JPEG");
        image.quality(92);
        Magick::Blob blob;
        image.write(&blob);
        QFile f(QStringLiteral("%1/photo%2.jpg").arg(folder).arg(i, 2, 10, QLatin1Char('0')));
        if (f.open(QIODevice::WriteOnly))
            f.write(static_cast<const char*>(blob.data()), qint64(blob.length()));
    }
}

QStringList photos(const QString& folder) {
    QStringList list;
    for (const QString& name :
         QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name))
        list << folder + QLatin1Char('/') + name;
    return list;
}

double filesPerSecond(qint64 ms) {
    return ms > 0 ? kFiles * 1000.0 / double(ms) : 0.0;
}

struct Rate {
    double filesPerSecond = 0.0;
    double cpuMsPerFile = 0.0; // user and system time of the program, per file
};

// CPU time of the finished child processes so far, in milliseconds.
double childCpuMs() {
#ifdef Q_OS_UNIX
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 +
           (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
#else
    return 0.0;
#endif
}

// Runs a program over the files; zero when it is missing or fails.
Rate runOnce(const QString& exe, const QStringList& args) {
    if (exe.isEmpty())
        return {};
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    const double cpuBefore = childCpuMs();
    QElapsedTimer t;
    t.start();
    p.start(exe, args);
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(exe),
                     p.readAllStandardError().constData());
        return {};
    }
    return {filesPerSecond(t.elapsed()), (childCpuMs() - cpuBefore) / kFiles};
}

Rate oursOnce(const QStringList& files, const QString& out, int threads) {
    const QString exe = QCoreApplication::applicationDirPath() + QStringLiteral("/qxconv");
    QStringList args{QStringLiteral("--batch"),  QStringLiteral("--type"),
                     QStringLiteral("jpg"),      QStringLiteral("--quality"),
                     QStringLiteral("85"),       QStringLiteral("--size"),
                     QStringLiteral("800x600"),  QStringLiteral("--keep-aspect"),
                     QStringLiteral("--filter"), QStringLiteral("lanczos3"),
                     QStringLiteral("--output"), out};
    if (threads > 0)
        args << QStringLiteral("--threads") << QString::number(threads);
    const Rate rate = runOnce(exe, args + files);
    if (QDir(out).entryList(QDir::Files).size() != kFiles)
        std::fprintf(stderr, "not every file was converted\n");
    return rate;
}

Rate toolOnce(const QString& tool, const QStringList& args) {
    return runOnce(
        QStandardPaths::findExecutable(tool, {QStringLiteral("/usr/bin"), QStringLiteral("/bin")}),
        args);
}

// The largest memory a finished child process took at its peak, in MB.
double childPeakMb() {
#ifdef Q_OS_UNIX
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return u.ru_maxrss / 1024.0;
#else
    return 0.0;
#endif
}

// `bench_convert --peak EXE ARGS...`: runs the program and prints its peak
// memory in MB, whatever its exit code. A process of its own per figure, as
// the children's peak is the largest of them all.
int peakMode(const QStringList& command) {
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(command.first(), command.mid(1));
    p.waitForFinished(-1);
    std::printf("%.2f\n", childPeakMb());
    return 0;
}

// The peak memory of one run of the converter's command line, in MB.
double peakOf(const QStringList& args) {
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(),
            QStringList{QStringLiteral("--peak"),
                        QCoreApplication::applicationDirPath() + QStringLiteral("/qxconv")} +
                args);
    p.waitForFinished(-1);
    return QString::fromLatin1(p.readAllStandardOutput()).trimmed().toDouble();
}

// Bombs and damaged files among good photos, as the converter's tests use them.
QStringList hostileFiles(const QString& folder) {
    QDir().mkpath(folder);
    Fixtures::writeFile(folder + "/a-claims.jpg", Fixtures::jpegClaiming(65500, 65500));
    Fixtures::writeFile(folder + "/b-bomb.png", Fixtures::pixelBomb(12000, 12000));
    Fixtures::writeFile(folder + "/d-big.png", Fixtures::pixelBomb(4500, 4500));
    Fixtures::writeFile(folder + "/e-cut.jpg", Fixtures::damagedJpeg("cut in half"));
    for (int i = 0; i < 3; ++i)
        Fixtures::writePicture(folder + QString("/f-photo%1.jpg").arg(i), 2000, 1500, "JPEG");
    return {folder};
}

// Every contender reads the files from the page cache.
void warmUp(const QStringList& files) {
    for (const QString& name : files) {
        QFile f(name);
        if (f.open(QIODevice::ReadOnly))
            f.readAll();
    }
}

void print(const char* name, double value, const char* unit) {
    std::printf("%s %.2f %s\n", name, value, unit);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList given = app.arguments().mid(1);
    if (given.size() >= 2 && given.first() == QLatin1String("--peak"))
        return peakMode(given.mid(1));
    Magick::InitializeMagick(*argv);
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in"));
    QDir().mkpath(in);
    makePhotos(in);
    const QStringList files = photos(in);
    warmUp(files);
    auto outFolder = [&](const char* name) {
        const QString out = dir.filePath(QString::fromLatin1(name));
        QDir(out).removeRecursively();
        QDir().mkpath(out);
        return out;
    };

    // The memory of a batch to GIF, the type whose writer dithers (six
    // photos, resized to 1600 x 1200), and of the hostile batch.
    {
        const QStringList args{QStringLiteral("--batch"),   QStringLiteral("--type"),
                               QStringLiteral("gif"),       QStringLiteral("--size"),
                               QStringLiteral("1600x1200"), QStringLiteral("--keep-aspect"),
                               QStringLiteral("--output"),  outFolder("gif")};
        print("convert_gif_batch_peak_rss", peakOf(args + files.mid(0, kGifFiles)), "MB");
        const QStringList hostile{QStringLiteral("--batch"), QStringLiteral("--size"),
                                  QStringLiteral("360x480"), QStringLiteral("--output"),
                                  outFolder("hostile")};
        print("convert_hostile_batch_peak_rss",
              peakOf(hostile + hostileFiles(dir.filePath(QStringLiteral("hostile-in")))), "MB");
    }

    const Rate ours = oursOnce(files, outFolder("ours"), 0);
    const Rate oursOne = oursOnce(files, outFolder("ours1"), 1);
    const Rate mogrify = toolOnce(QStringLiteral("mogrify"),
                                  QStringList{QStringLiteral("-path"), outFolder("mogrify"),
                                              QStringLiteral("-resize"), QStringLiteral("800x600"),
                                              QStringLiteral("-quality"), QStringLiteral("85")} +
                                      files);
    const Rate vips = toolOnce(QStringLiteral("vipsthumbnail"),
                               QStringList{QStringLiteral("--size"), QStringLiteral("800x600"),
                                           QStringLiteral("-o"),
                                           outFolder("vips") + QStringLiteral("/%s.jpg[Q=85]")} +
                                   files);
    auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };

    print("convert_ours", ours.filesPerSecond, "files/s");
    print("convert_ours_one_thread", oursOne.filesPerSecond, "files/s");
    print("convert_mogrify", mogrify.filesPerSecond, "files/s");
    print("convert_vipsthumbnail", vips.filesPerSecond, "files/s");
    print("convert_ratio_to_mogrify", ratio(ours.filesPerSecond, mogrify.filesPerSecond), "x");
    print("convert_ratio_to_vipsthumbnail", ratio(ours.filesPerSecond, vips.filesPerSecond), "x");
    print("convert_ours_cpu", ours.cpuMsPerFile, "ms/file");
    print("convert_mogrify_cpu", mogrify.cpuMsPerFile, "ms/file");
    print("convert_vipsthumbnail_cpu", vips.cpuMsPerFile, "ms/file");
    print("convert_cpu_ratio_to_mogrify", ratio(mogrify.cpuMsPerFile, ours.cpuMsPerFile), "x");
    print("convert_cpu_ratio_to_vipsthumbnail", ratio(vips.cpuMsPerFile, ours.cpuMsPerFile), "x");
    return 0;
}
