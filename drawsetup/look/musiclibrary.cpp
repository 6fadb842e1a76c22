#include "drawsetup/look/musiclibrary.h"

#include "datastore/dberror.h"
#include "datastore/mediastore.h"
#include "datastore/transaction.h"
#include "drawsetup/look/looklog.h"
#include "drawsetup/look/workfolderfiles.h"
#include "installpaths/paths.h"
#include "player/outputvolume.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVector>

namespace {

// Removes the copies an import made unless the import went through.
class CopyGuard {
public:
    ~CopyGuard() {
        for (const QString& path : m_copies)
            QFile::remove(path);
    }
    void add(const QString& path) { m_copies << path; }
    void keepAll() { m_copies.clear(); }

private:
    QStringList m_copies;
};

} // namespace

MusicLibrary::MusicLibrary(DbSession& db, const QString& installDir)
    : m_db(db), m_installDir(installDir) {
}

QVector<TrackRow> MusicLibrary::playlist() {
    return MediaStore(m_db).playlist();
}

bool MusicLibrary::isMusicName(const QString& path) {
    for (const char* ext : {".mp3", ".wma", ".mid", ".wav", ".ogg", ".m4a", ".flac"}) {
        if (path.contains(QLatin1String(ext), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

MusicImportReport MusicLibrary::importFiles(const QStringList& chosen) {
    MusicImportReport report;
    const QString folder = Paths::workFolder(m_installDir, QStringLiteral("bgmusic"));
    CopyGuard copies;
    Transaction tx(m_db);
    MediaStore store(m_db);
    store.renumberPlaylist();
    for (const QString& source : chosen) {
        if (!isMusicName(source)) {
            report.notMusic << source;
            continue;
        }
        const QString target = WorkFolderFiles::targetIn(folder, source);
        if (store.inPlaylist(target)) {
            report.duplicates << source;
            continue;
        }
        const WorkFolderFiles::Placed placed =
            WorkFolderFiles::place(source, folder, WorkFolderFiles::Clash::Refuse);
        if (!placed.ok()) {
            report.problems << placed.error;
            continue;
        }
        if (placed.copied)
            copies.add(placed.path);
        store.appendTrack(placed.path, Paths::fileNamePart(source));
        report.added << placed.path;
    }
    tx.commit();
    copies.keepAll();
    qCInfo(lcLook) << "imported" << report.added.size() << "music files";
    return report;
}

QString MusicLibrary::deleteQuestion(const QString& wjm) {
    return QStringLiteral("您确认要删除音乐名称为：") + wjm + QStringLiteral("音乐吗？");
}

bool MusicLibrary::deletesFile(const QString& yypath) const {
    return QFileInfo(yypath).isFile() &&
           Paths::isInside(Paths::workFolder(m_installDir, QStringLiteral("bgmusic")), yypath);
}

QString MusicLibrary::deleteQuestion(const QString& wjm, const QString& yypath) const {
    const QString shown = QDir::toNativeSeparators(yypath);
    QString what;
    if (deletesFile(yypath))
        what = QStringLiteral("文件“%1”将一起删除。").arg(shown);
    else if (QFileInfo::exists(yypath))
        what = QStringLiteral("文件“%1”不在bgmusic文件夹中，只删除这条记录，文件保留。").arg(shown);
    else
        what = QStringLiteral("文件“%1”已不存在，只删除这条记录。").arg(shown);
    return deleteQuestion(wjm) + QLatin1Char('\n') + what;
}

QString MusicLibrary::deleteTrack(const QString& yypath, const QString& wjm) {
    Transaction tx(m_db);
    MediaStore(m_db).deleteTracksNamed(wjm);
    const WorkFolderFiles::Removal removal = WorkFolderFiles::removeOwned(
        Paths::workFolder(m_installDir, QStringLiteral("bgmusic")), yypath);
    if (removal.kind == WorkFolderFiles::Removal::Kind::Failed)
        return removal.error;
    tx.commit();
    qCInfo(lcLook) << "deleted music" << wjm;
    return QString();
}

QString MusicLibrary::winnerSoundPath() {
    return MediaStore(m_db).winnerSound();
}

MusicLibrary::WinnerChoice MusicLibrary::chooseWinnerSound(const QString& chosen) {
    const WorkFolderFiles::Placed placed =
        WorkFolderFiles::place(chosen, Paths::workFolder(m_installDir, QStringLiteral("zjmusic")),
                               WorkFolderFiles::Clash::FreeName);
    if (!placed.ok())
        return {QString(), placed.error};
    try {
        MediaStore(m_db).setWinnerSound(placed.path, Paths::fileNamePart(placed.path));
    } catch (const DbError&) {
        if (placed.copied)
            QFile::remove(placed.path);
        throw;
    }
    qCInfo(lcLook) << "winner sound" << placed.path;
    return {placed.path, QString()};
}

void MusicLibrary::applyVolume(int position) {
    SetWaveVolume(volumeLevel(position));
}
