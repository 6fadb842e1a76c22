#include "drawsetup/look/musiclibrary.h"

#include "datastore/dberror.h"
#include "datastore/dbhouse.h"
#include "datastore/paths.h"
#include "datastore/transaction.h"
#include "drawsetup/look/looklog.h"
#include "drawsetup/look/workfolderfiles.h"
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

MusicLibrary::MusicLibrary(Tdbhouse& db, const QString& installDir)
    : m_db(db), m_installDir(installDir) {
}

void MusicLibrary::openGrid() {
    m_db.qyyc.setSql(QStringLiteral("select * from yyb order by pxid "));
    m_db.qyyc.open();
}

bool MusicLibrary::isMusicName(const QString& path) {
    for (const char* ext : {".mp3", ".wma", ".mid", ".wav"}) {
        if (path.contains(QLatin1String(ext), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

MusicImportReport MusicLibrary::importFiles(const QStringList& chosen) {
    MusicImportReport report;
    const QString folder = Paths::workFolder(m_installDir, QStringLiteral("bgmusic"));
    CopyGuard copies;
    Transaction tx(m_db.adoacccon);
    renumber();
    for (const QString& source : chosen) {
        if (!isMusicName(source)) {
            report.notMusic << source;
            continue;
        }
        const QString target = WorkFolderFiles::targetIn(folder, source);
        if (inPlaylist(target)) {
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
        append(placed.path, Paths::fileNamePart(source));
        report.added << placed.path;
    }
    tx.commit();
    copies.keepAll();
    qCInfo(lcLook) << "imported" << report.added.size() << "music files";
    return report;
}

void MusicLibrary::renumber() {
    Query& q = m_db.qedit;
    q.setSql(QStringLiteral("select * from yyb order by iid "));
    q.open();
    QVector<qint64> iids;
    for (q.first(); !q.eof(); q.next())
        iids << q.intField(QStringLiteral("iid"));
    q.setSql(QStringLiteral("update yyb set pxid= :pxid where iid= :iid "));
    for (int i = 0; i < iids.size(); ++i) {
        q.setParam(QStringLiteral("pxid"), i + 1);
        q.setParam(QStringLiteral("iid"), iids[i]);
        q.execSql();
    }
}

bool MusicLibrary::inPlaylist(const QString& yypath) {
    Query& q = m_db.qwj;
    q.setSql(QStringLiteral("select count(*) as expr1001 from yyb where yypath= :yypath "));
    q.setParam(QStringLiteral("yypath"), yypath);
    q.open();
    const bool found = q.intField(QStringLiteral("expr1001")) != 0;
    q.close();
    return found;
}

void MusicLibrary::append(const QString& yypath, const QString& wjm) {
    Query& q = m_db.qcx;
    q.setSql(QStringLiteral("select max(pxid) as expr1001 from yyb "));
    q.open();
    const qint64 next = q.intField(QStringLiteral("expr1001")) + 1;
    q.close();
    Query& ins = m_db.adoins;
    ins.setSql(QStringLiteral("insert into yyb(yypath,wjm,pxid) values(:yypath,:wjm,:pxid)"));
    ins.setParam(QStringLiteral("yypath"), yypath);
    ins.setParam(QStringLiteral("wjm"), wjm);
    ins.setParam(QStringLiteral("pxid"), next);
    ins.execSql();
}

QString MusicLibrary::deleteQuestion(const QString& wjm) {
    return QStringLiteral("您确认要删除音乐名称为：") + wjm + QStringLiteral("音乐吗？");
}

QString MusicLibrary::deleteTrack(const QString& yypath, const QString& wjm) {
    Transaction tx(m_db.adoacccon);
    Query& q = m_db.qdel;
    q.setSql(QStringLiteral("delete from yyb where wjm= :wjm"));
    q.setParam(QStringLiteral("wjm"), wjm);
    q.execSql();
    const QFileInfo file(yypath);
    if (!yypath.isEmpty() && file.isFile()) {
        QFile f(yypath);
        if (!f.remove()) {
            return QStringLiteral("无法删除音乐文件“%1”：%2")
                .arg(QDir::toNativeSeparators(yypath), f.errorString());
        }
    }
    tx.commit();
    qCInfo(lcLook) << "deleted music" << wjm;
    return QString();
}

QString MusicLibrary::winnerSoundPath() {
    Query& q = m_db.qcx;
    q.setSql(QStringLiteral("select * from backyyb "));
    q.open();
    const QString path = q.textField(QStringLiteral("yypath"));
    q.close();
    return path;
}

MusicLibrary::WinnerChoice MusicLibrary::chooseWinnerSound(const QString& chosen) {
    const WorkFolderFiles::Placed placed =
        WorkFolderFiles::place(chosen, Paths::workFolder(m_installDir, QStringLiteral("zjmusic")),
                               WorkFolderFiles::Clash::FreeName);
    if (!placed.ok())
        return {QString(), placed.error};
    try {
        Query& q = m_db.adoins;
        q.setSql(QStringLiteral("update backyyb set yypath= :yypath,wjm= :wjm,pxid= :pxid "));
        q.setParam(QStringLiteral("yypath"), placed.path);
        q.setParam(QStringLiteral("wjm"), Paths::fileNamePart(placed.path));
        q.setParam(QStringLiteral("pxid"), 0);
        q.execSql();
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
