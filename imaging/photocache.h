#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// The display cache: each photo prepared once at the photo frame's size as a
// small JPEG in a folder of the installation. An entry is found by the
// source's path, byte size and modification time together with the size it
// was made for, so an edited or replaced photo never finds its old entry and
// is prepared again. Every entry carries a check of its own bytes: one that
// is cut short or damaged reads as missing. A missing cache only costs time.
class PhotoCache {
public:
    explicit PhotoCache(const QString& folder);

    // The cache folder of an installation folder (with trailing separator).
    static QString folderOf(const QString& installDir);
    const QString& folder() const { return m_folder; }

    // The entry file for `source` at `box`; empty when the source is not a
    // regular file (missing, a pipe, a device).
    QString entryPath(const QString& source, const QSize& box, bool enlarge) const;
    // The prepared picture, or a null image when there is no sound, fresh entry.
    QImage load(const QString& source, const QSize& box, bool enlarge) const;
    // Prepares the entry unless a sound one is there. False when the source
    // cannot be read or the entry cannot be written.
    bool make(const QString& source, const QSize& box, bool enlarge) const;
    // The cached picture when there is one, else the source decoded.
    QImage loadOrDecode(const QString& source, const QSize& box, bool enlarge) const;

    // The size the draw screen's photo frame had last, so the settings
    // program prepares entries at it. Invalid when never noted.
    void rememberBox(const QSize& box, bool enlarge) const;
    bool rememberedBox(QSize* box, bool* enlarge) const;

    static constexpr int kQuality = 90;

private:
    QString m_folder;
};
