#include "qxconv/core/profilefile.h"

#include <QFile>
#include <QSaveFile>
#include <QUrl>

namespace Qxconv {

ProfileFile ProfileFile::read(const QString& path) {
    ProfileFile p;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return p;
    Section* current = nullptr;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QString name = line.mid(1, line.size() - 2).trimmed();
            current = p.find(name);
            if (!current) {
                p.m_sections.push_back({name, {}});
                current = &p.m_sections.last();
            }
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        if (!current || eq <= 0)
            continue;
        const QString key = QUrl::fromPercentEncoding(line.left(eq).trimmed().toUtf8());
        current->entries.push_back({key, line.mid(eq + 1).trimmed()});
    }
    return p;
}

ProfileFile::Section* ProfileFile::find(const QString& name) {
    for (Section& s : m_sections)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

const ProfileFile::Section* ProfileFile::find(const QString& name) const {
    return const_cast<ProfileFile*>(this)->find(name);
}

QString ProfileFile::value(const QString& section, const QString& key,
                           const QString& fallback) const {
    if (const Section* s = find(section))
        for (const auto& entry : s->entries)
            if (entry.first.compare(key, Qt::CaseInsensitive) == 0)
                return entry.second;
    return fallback;
}

int ProfileFile::number(const QString& section, const QString& key, int fallback) const {
    bool ok = false;
    const int n = value(section, key, QString()).toInt(&ok);
    return ok ? n : fallback;
}

void ProfileFile::set(const QString& section, const QString& key, const QString& value) {
    Section* s = find(section);
    if (!s) {
        m_sections.push_back({section, {}});
        s = &m_sections.last();
    }
    for (auto& entry : s->entries)
        if (entry.first.compare(key, Qt::CaseInsensitive) == 0) {
            entry.second = value;
            return;
        }
    s->entries.push_back({key, value});
}

bool ProfileFile::write(const QString& path, QString* reason) const {
    QByteArray text;
    for (const Section& s : m_sections) {
        if (!text.isEmpty())
            text += "\r\n";
        text += '[' + s.name.toUtf8() + "]\r\n";
        for (const auto& entry : s.entries)
            text += entry.first.toUtf8() + '=' + entry.second.toUtf8() + "\r\n";
    }
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit())
        return true;
    if (reason)
        *reason = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    return false;
}

} // namespace Qxconv
