/*
 * Lays out a complete demo installation in one folder. A database that already has a roster is
 * kept unless `force` is set; otherwise the database is recreated. Next come the photos: a bounded
 * set painted in parallel, with the rest hard-linked or copied from them. Then the stage pictures
 * and sounds are written, and one transaction fills in the roster, prizes, media, look and
 * settings. demoName builds repeatable Chinese names from two fixed character lists. Failures
 * return false with the reason in *message.
 */
#include "tools/demoinstall.h"

#include "datastore/checkinstore.h"
#include "datastore/database.h"
#include "datastore/dberror.h"
#include "datastore/dbsettings.h"
#include "datastore/lookstore.h"
#include "datastore/mediastore.h"
#include "datastore/optionsstore.h"
#include "datastore/prizestore.h"
#include "datastore/rosterstore.h"
#include "datastore/schema.h"
#include "datastore/settingsstore.h"
#include "datastore/startup.h"
#include "datastore/transaction.h"
#include "imaging/artwork.h"
#include "imaging/workgroup.h"
#include "installpaths/paths.h"
#include "tools/demoart.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace {

// 40 surnames, split on single spaces; the two string pieces join with exactly one space between
// them.
const QStringList kSurnames =
    QStringLiteral("王 李 张 刘 陈 杨 黄 赵 吴 周 徐 孙 马 朱 胡 郭 何 高 林 罗 郑 梁 谢 宋 唐 许 "
                   "韩 冯 邓 曹 彭 曾 肖 田 董 袁 潘 于 蒋 蔡")
        .split(QLatin1Char(' '));
// 50 given-name characters.
const QStringList kGiven =
    QStringLiteral("伟 芳 娜 敏 静 丽 强 磊 军 洋 勇 艳 杰 娟 涛 明 超 秀 霞 平 刚 桂 英 华 玉 萍 "
                   "红 鹏 飞 辉 建 文 斌 宇 浩 凯 欣 怡 婷 雪 琳 晨 阳 佳 思 雨 子 梓 博 睿")
        .split(QLatin1Char(' '));

struct Prize {
    const char* name;
    int winners;
    const char* goods;
};
// The order matters: the first entry is the top prize, which gets `firstPrize` and `perPress`. The
// winner counts add up to 39.
const Prize kPrizes[] = {{"特等奖", 1, "新能源汽车一辆"},
                         {"一等奖", 3, "笔记本电脑"},
                         {"二等奖", 5, "智能手机"},
                         {"三等奖", 10, "平板电脑"},
                         {"幸运奖", 20, "购物卡 500 元"}};

void say(const DemoOptions& o, const QString& text) {
    if (!o.quiet)
        std::printf("%s\n", qPrintable(text));
}

bool writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

bool saveJpeg(const QImage& img, const QString& path, int quality) {
    QImageWriter w(path, "jpg");
    w.setQuality(quality);
    return w.write(img);
}

} // namespace

// Worked cases: n=1 gives i=0, surname 王, g1 伟, g2 丽, and (0/3)%2 = 0, so the three-character name
// 王伟丽. n=4 gives i=3, surname 刘, g1 = kGiven[21] 桂, and (3/3)%2 = 1, so the two-character name 刘桂.
// Blocks of three participants alternate between three- and two-character names.
QString demoName(int n) {
    const int i = n - 1;
    const QString surname = kSurnames[i % kSurnames.size()];
    const QString g1 = kGiven[(i / kSurnames.size() + i * 7) % kGiven.size()];
    const QString g2 = kGiven[(i * 13 + 5) % kGiven.size()];
    return (i / 3) % 2 ? surname + g1 : surname + g1 + g2;
}

bool makeDemoInstallation(const DemoOptions& o, QString* message) {
    // The trailing separator matters because later paths are built by appending folder names such
    // as "dat".
    const QString dir = Paths::withTrailingSeparator(QDir(o.folder).absolutePath());
    const QString dbFile = Paths::databaseFile(dir);
    const QString key = DbSettings::databaseKey(dir);
    QDir().mkpath(dir + QStringLiteral("dat"));
    // The old database is kept only when it opens and its roster is non-empty; a database that
    // fails to open, or has an empty roster, is replaced even without `force`.
    if (QFile::exists(dbFile) && !o.force) {
        Database existing;
        if (OpenDrawDatabase(existing.session(), dir)) {
            if (RosterStore(existing.session()).count() > 0) {
                *message = QStringLiteral("kept the installation in %1: its roster is not empty "
                                          "(use --force to replace it)")
                               .arg(dir);
                return false;
            }
        }
    }
    // SQLite's -wal and -shm companions are removed too, so stale journal files are never paired
    // with the new database.
    for (const QString& f : {dbFile, dbFile + "-wal", dbFile + "-shm"})
        QFile::remove(f);
    EnsureWorkFolders(dir);
    try {
        Schema::createDatabase(dbFile, key);
    } catch (const DbError& e) {
        *message = e.message();
        return false;
    }

    // Photos: a bounded number of distinct pictures, drawn on both cores.
    const int n = std::max(0, o.participants);
    // Clamped to [1, n], or 0 when n is 0. For example, 200 participants with 300 distinct photos
    // gives 200, and 10000 participants gives 300.
    const int distinct = std::min(n, std::max(1, o.distinctPhotos));
    say(o, QStringLiteral("drawing %1 photos of %2x%3 ...")
               .arg(distinct)
               .arg(o.photoSize.width())
               .arg(o.photoSize.height()));
    QVector<int> ids(distinct);
    std::iota(ids.begin(), ids.end(), 1);
    const auto photoPath = [&](int k) {
        return Paths::workFile(dir, QStringLiteral("photo"), QStringLiteral("%1.jpg").arg(k));
    };
    // The jobs run on worker threads and capture these locals by reference, so the counter is
    // atomic and waitForDone must return before anything below uses the results.
    QAtomicInt failures = 0;
    Imaging::WorkGroup making(Imaging::ThreadBudget::Lane::Convert);
    for (int k : ids)
        making.start([&, k] {
            if (!saveJpeg(DemoArt::portrait(o.photoSize, k), photoPath(k), 90))
                failures.fetchAndAddRelaxed(1);
        });
    making.waitForDone();
    if (failures.loadRelaxed() > 0) {
        *message = QStringLiteral("could not write the photos into %1photo").arg(dir);
        return false;
    }
    for (int k = distinct + 1; k <= n; ++k) {
        // Hard links save the disk of 10,000 large photos; copy where links fail.
        const std::filesystem::path from = photoPath((k - 1) % distinct + 1).toStdU16String();
        const std::filesystem::path to = photoPath(k).toStdU16String();
        std::error_code ec;
        // create_hard_link fails when the target already exists, so any earlier file is removed
        // first; errors go to `ec` instead of throwing.
        std::filesystem::remove(to, ec);
        std::filesystem::create_hard_link(from, to, ec);
        if (ec)
            std::filesystem::copy_file(from, to, ec);
    }

    say(o, QStringLiteral("pictures and sounds ..."));
    const QString back = Paths::workFile(dir, "backphoto", "stage.jpg");
    const QString frame = Paths::workFile(dir, "backphoto", "frame.jpg");
    saveJpeg(Artwork::background(QSize(1920, 1080)), back, 92);
    saveJpeg(Artwork::frameWallpaper(QSize(791, 513)), frame, 92);
    const QVector<QVector<int>> tunes = {
        {72, 76, 79, 84, 79, 76, 72, 0, 74, 77, 81, 86, 81, 77, 74, 0},
        {67, 69, 71, 72, 74, 72, 71, 69, 67, 64, 67, 0, 65, 67, 69, 71},
        {60, 64, 67, 72, 67, 64, 62, 65, 69, 74, 69, 65, 64, 67, 71, 76}};
    QStringList tracks;
    for (int t = 0; t < tunes.size(); ++t) {
        const QString name = QStringLiteral("喜庆乐曲%1.wav").arg(t + 1);
        // Each tune has 16 notes of 0.35 s, about 5.6 s at the default 22050 Hz.
        writeFile(Paths::workFile(dir, "bgmusic", name), DemoArt::melodyWav(tunes[t], 0.35));
        tracks << name;
    }
    writeFile(Paths::workFile(dir, "zjmusic", "fanfare.wav"),
              DemoArt::melodyWav({72, 76, 79, 84, 84, 84}, 0.18));

    say(o, QStringLiteral("database ..."));
    Database database;
    DbSession& db = database.session();
    QString why;
    // This reopens the database created above; on failure `why` carries the reason.
    if (!OpenDrawDatabase(db, dir, &why)) {
        *message = why;
        return false;
    }
    try {
        // commit() is reached only if every step below succeeds; a DbError skips it and becomes
        // the returned message.
        Transaction tx(db);
        const QDate today = QDate::currentDate();
        RosterStore roster(db);
        for (int k = 1; k <= n; ++k)
            roster.insertImported({photoPath(k), demoName(k), today}, k);
        int needed = 0;
        for (const Prize& p : kPrizes)
            needed += p.winners;
        QVector<PrizeDef> prizes;
        for (const Prize& p : kPrizes) {
            // A small roster still gets every prize, each with fewer winners.
            const int rs =
                n >= needed ? p.winners : std::max(n > 0 ? 1 : 0, p.winners * n / needed);
            // `prizes` is empty only on the first pass, so only the top prize takes the override
            // name.
            const QString name = prizes.isEmpty() && !o.firstPrize.isEmpty()
                                     ? o.firstPrize
                                     : QString::fromUtf8(p.name);
            const bool first = prizes.isEmpty();
            // The top prize draws `perPress` winners at a press and has at least that many; all
            // other prizes draw one at a time. For example, perPress 5 gives 特等奖 5 winners.
            prizes.push_back({name, first ? std::max<qint64>(rs, o.perPress) : rs,
                              QString::fromUtf8(p.goods), first ? o.perPress : 1});
        }
        PrizeStore(db).rewrite(prizes);
        MediaStore media(db);
        media.setBackground(back);
        LookStore looks(db);
        // Starts from the stored Look, or a default one, so only the fields set below are changed.
        Look look = looks.load().value_or(Look());
        look.ztdx = 36;
        look.ztlx = QStringLiteral("WenQuanYi Micro Hei");
        look.ztys = 11;
        look.btmc = o.title.isEmpty() ? QStringLiteral("2026 年终盛典 · 幸运大抽奖") : o.title;
        look.zppath = frame;
        looks.save(look);
        for (const QString& track : tracks)
            media.appendTrack(Paths::workFile(dir, "bgmusic", track), track);
        media.setWinnerSound(Paths::workFile(dir, "zjmusic", "fanfare.wav"),
                             QStringLiteral("fanfare.wav"));
        // Every stored path already points into this folder.
        OptionsStore(db).setRebased();
        if (o.checkinCode)
            SettingsStore(db).setFlag(SettingKeys::kCheckinCodeOnScreen, true);
        // -1 leaves the wall off; 0 turns it on with nobody checked in.
        if (o.signinWall >= 0) {
            SettingsStore(db).setFlag(SettingKeys::kSigninWall, true);
            const QVector<RosterRow> rows = RosterStore(db).list();
            const QDateTime at = QDateTime::currentDateTimeUtc();
            // Capped at the roster size. Each check-in is one second after the previous one, so
            // their order follows the roster list.
            for (int i = 0; i < std::min<qsizetype>(o.signinWall, rows.size()); ++i)
                CheckinStore(db).add({rows[i].iid, QStringLiteral("demo-%1").arg(i),
                                      QStringLiteral("127.0.0.1"), at.addSecs(i), rows[i].pzpath});
        }
        tx.commit();
    } catch (const DbError& e) {
        *message = e.message();
        return false;
    }
    *message = QStringLiteral("demo installation ready in %1 (%2 participants)").arg(dir).arg(n);
    return true;
}
