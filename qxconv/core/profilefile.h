#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace Qxconv {

// A text file of the Windows profile format: "[Section]" lines, then
// "Key=Value" lines. Keys are written as they are spelled ("Aspect Ratio");
// reading also takes the percent-escaped spelling ("Aspect%20Ratio") that
// other tools write. Sections and keys compare without regard to case;
// values are kept as written (a path keeps its backslashes).
class ProfileFile {
public:
    // An empty profile when the file is missing or unreadable.
    static ProfileFile read(const QString& path);

    QString value(const QString& section, const QString& key, const QString& fallback) const;
    int number(const QString& section, const QString& key, int fallback) const;
    void set(const QString& section, const QString& key, const QString& value);

    // Writes every section in the order first set, lines ended by CR LF.
    bool write(const QString& path, QString* reason) const;

private:
    struct Section {
        QString name;
        QList<QPair<QString, QString>> entries;
    };
    Section* find(const QString& name);
    const Section* find(const QString& name) const;

    QList<Section> m_sections;
};

} // namespace Qxconv
