#include "photoimport/rostercontent.h"

#include "datastore/rosterstore.h"
#include "installpaths/paths.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace RosterContent {

QString Digest(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Sha1);
    if (!hash.addData(&f))
        return QString();
    return QString::fromLatin1(hash.result().toHex());
}

Snapshot Snapshot::Read(DbSession& db) {
    Snapshot s;
    RosterStore roster(db);
    s.sources = roster.sourceDigests();
    for (auto it = s.sources.cbegin(); it != s.sources.cend(); ++it)
        s.digestOfPath.insert(it.value(), it.key());
    for (const RosterRow& r : roster.list()) {
        s.paths.insert(r.pzpath);
        if (!s.nameOfPath.contains(r.pzpath))
            s.nameOfPath.insert(r.pzpath, r.xm);
        const QFileInfo info(r.pzpath);
        if (info.isFile())
            s.bySize.insert(info.size(), r.pzpath);
    }
    return s;
}

QString Snapshot::find(const QString& digest, const QString& file) const {
    if (digest.isEmpty())
        return QString();
    if (const auto it = sources.constFind(digest); it != sources.cend())
        return it.value();
    const qint64 size = QFileInfo(file).size();
    for (auto it = bySize.constFind(size); it != bySize.cend() && it.key() == size; ++it) {
        if (Paths::sameContent(file, it.value()))
            return it.value();
    }
    return QString();
}

} // namespace RosterContent
