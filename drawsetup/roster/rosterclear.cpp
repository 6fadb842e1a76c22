#include "drawsetup/roster/rosterclear.h"

#include "datastore/dberror.h"
#include "datastore/rosterstore.h"
#include "datastore/transaction.h"
#include "drawsetup/roster/rosterlog.h"
#include "installpaths/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace RosterClear {

namespace {

QString backupRoot(const QString& installDir) {
    return Paths::workFolder(installDir, QStringLiteral("backup"));
}

const QString kPrefix = QStringLiteral("照片备份-");

// A new, empty folder under backup named after the moment.
QString makeBackupFolder(const QString& installDir, const QDateTime& now, QString* problem) {
    const QString root = backupRoot(installDir);
    const QString base = root + kPrefix + now.toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    QString folder = base;
    for (int n = 2; QFileInfo::exists(folder); ++n)
        folder = base + QStringLiteral("-%1").arg(n);
    if (!QDir().mkpath(folder)) {
        *problem = QStringLiteral("无法建立备份文件夹“%1”").arg(QDir::toNativeSeparators(folder));
        return QString();
    }
    return Paths::withTrailingSeparator(folder);
}

QByteArray rosterList(const QVector<RosterRow>& rows, const QString& photoFolder) {
    QJsonArray list;
    const QDir photo(photoFolder);
    for (const RosterRow& r : rows) {
        QJsonObject o;
        o[QStringLiteral("tpid")] = r.tpid;
        o[QStringLiteral("xm")] = r.xm;
        o[QStringLiteral("pzpath")] = r.pzpath;
        o[QStringLiteral("rq")] = r.rq.toString(Qt::ISODate);
        o[QStringLiteral("pdxm")] = r.pdxm;
        // Files of the photo folder travel with the backup: where they will be.
        if (Paths::isInside(photoFolder, r.pzpath))
            o[QStringLiteral("file")] =
                photo.relativeFilePath(QFileInfo(r.pzpath).canonicalFilePath());
        list.append(o);
    }
    return QJsonDocument(list).toJson();
}

bool writeList(const QString& path, const QByteArray& bytes) {
    QSaveFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
}

// The first name "name (n).ext" not taken in folder (the name itself when free).
QString freePath(const QString& folder, const QString& fileName) {
    const QString first = Paths::withTrailingSeparator(folder) + fileName;
    if (!QFileInfo::exists(first))
        return first;
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? fileName.left(dot) : fileName;
    const QString ext = dot > 0 ? fileName.mid(dot) : QString();
    for (int n = 2;; ++n) {
        const QString candidate = Paths::withTrailingSeparator(folder) +
                                  QStringLiteral("%1 (%2)%3").arg(stem).arg(n).arg(ext);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

} // namespace

QString Question(qint64 people, qint64 winnerRecords) {
    QString q = QStringLiteral("您确定要清除全部 %1 名人员的照片吗？").arg(people);
    if (winnerRecords > 0)
        q += QStringLiteral("\n%1 条中奖记录也将一起清除。").arg(winnerRecords);
    q += QStringLiteral("\n照片文件将移到安装文件夹的“backup”备份文件夹中，需要时可以恢复。");
    return q;
}

QString ChangedSinceAsked(qint64 asked, qint64 now) {
    return QStringLiteral("询问之后名单有了变化（原来 %1 人，现在 %2 人），没有清除。\n"
                          "请再点一次“清除所有照片”。")
        .arg(asked)
        .arg(now);
}

Cleared ClearAll(DbSession& db, const QString& installDir, qint64 asked, const QDateTime& now) {
    Cleared result;
    const QString photoFolder = Paths::workFolder(installDir, QStringLiteral("photo"));
    // The list, the count and the delete under one write lock: nobody who
    // checks in meanwhile is cleared without being listed in the backup.
    Transaction tx(db);
    const QVector<RosterRow> rows = RosterStore(db).list();
    if (asked >= 0 && rows.size() != asked) {
        result.problem = ChangedSinceAsked(asked, rows.size());
        return result;
    }
    const QString backup = makeBackupFolder(installDir, now, &result.problem);
    if (backup.isEmpty())
        throw DbError(result.problem); // nothing cleared without a place for the files
    if (!writeList(backup + kListFile, rosterList(rows, photoFolder))) {
        QDir(backup).removeRecursively();
        throw DbError(
            QStringLiteral("无法写入备份文件夹“%1”").arg(QDir::toNativeSeparators(backup)));
    }
    // What the photo folder holds now, under the lock: a check-in that lands
    // its photo right after the commit keeps it.
    QDir photo(photoFolder);
    const QStringList entries =
        photo.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    try {
        RosterStore(db).clear();
        tx.commit();
    } catch (const DbError&) {
        QDir(backup).removeRecursively(); // our own new folder: only the list is in it
        throw;
    }
    result.backupFolder = backup;
    result.people = int(rows.size());
    QStringList stuck;
    for (const QString& name : entries) {
        if (name == kListFile)
            continue; // never over the list itself
        if (photo.rename(name, backup + name))
            ++result.filesMoved;
        else
            stuck << photo.filePath(name);
    }
    QDir().mkpath(photoFolder);
    if (!stuck.isEmpty()) {
        result.problem = QStringLiteral("以下文件没能移到备份文件夹，仍在photo中：\n") +
                         stuck.join(QLatin1Char('\n'));
        qCWarning(lcRoster) << "not moved into the backup:" << stuck;
    }
    qCInfo(lcRoster) << "roster cleared," << result.people << "rows," << result.filesMoved
                     << "entries moved to" << backup;
    return result;
}

QStringList Backups(const QString& installDir) {
    QDir root(backupRoot(installDir));
    QStringList found;
    const QStringList names =
        root.entryList({kPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot,
                       QDir::Name | QDir::Reversed);
    for (const QString& name : names)
        if (QFileInfo::exists(root.filePath(name) + QLatin1Char('/') + kListFile))
            found << Paths::withTrailingSeparator(root.filePath(name));
    return found;
}

Restored Restore(DbSession& db, const QString& installDir, const QString& backupFolder) {
    Restored result;
    const QString folder = Paths::withTrailingSeparator(backupFolder);
    QFile listFile(folder + kListFile);
    if (!listFile.open(QIODevice::ReadOnly)) {
        result.problem = QStringLiteral("备份文件夹“%1”里没有名单").arg(folder);
        return result;
    }
    const QJsonArray list = QJsonDocument::fromJson(listFile.readAll()).array();
    listFile.close();
    const QString photoFolder = Paths::workFolder(installDir, QStringLiteral("photo"));
    QDir().mkpath(photoFolder);

    // The files first, each to a free place in photo; then the rows, together.
    struct Back {
        RosterRow row;
        QString from; // where it was in the backup, when moved
    };
    QVector<Back> back;
    QStringList stuck;
    for (const QJsonValue& v : list) {
        const QJsonObject o = v.toObject();
        Back b;
        b.row.xm = o.value(QStringLiteral("xm")).toString();
        b.row.pzpath = o.value(QStringLiteral("pzpath")).toString();
        b.row.rq = QDate::fromString(o.value(QStringLiteral("rq")).toString(), Qt::ISODate);
        b.row.pdxm = o.value(QStringLiteral("pdxm")).toString();
        const QString file = o.value(QStringLiteral("file")).toString();
        if (!file.isEmpty() && QFileInfo(folder + file).isFile()) {
            const QString target = freePath(photoFolder, Paths::fileNamePart(file));
            if (QFile::rename(folder + file, target)) {
                b.from = folder + file;
                b.row.pzpath = QDir::toNativeSeparators(target);
            } else {
                stuck << folder + file;
            }
        }
        back.push_back(b);
    }
    try {
        Transaction tx(db);
        RosterStore roster(db);
        for (const Back& b : back)
            roster.restore(b.row);
        tx.commit();
    } catch (const DbError&) {
        for (const Back& b : back)
            if (!b.from.isEmpty())
                QFile::rename(b.row.pzpath, b.from);
        throw;
    }
    result.people = int(back.size());
    // What is left besides the list (files no row named) goes back too.
    QDir rest(folder);
    for (const QString& name :
         rest.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        if (name != kListFile && !rest.rename(name, freePath(photoFolder, name)))
            stuck << rest.filePath(name);
    }
    if (stuck.isEmpty()) {
        QFile::remove(folder + kListFile);
        rest.rmdir(folder);
    } else {
        result.problem = QStringLiteral("以下文件没能放回photo，仍在备份文件夹中：\n") +
                         stuck.join(QLatin1Char('\n'));
    }
    qCInfo(lcRoster) << "roster restored from" << folder << result.people << "rows";
    return result;
}

} // namespace RosterClear
