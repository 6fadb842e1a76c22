#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <QStringList>

#include "imaging/workgroup.h"

// Loads reduced pictures of roster photos on worker threads and hands each to
// the owner's thread as it is ready. EXIF orientation is applied; types Qt
// cannot read go through ImageMagick. A missing or undecodable file gives a
// null image.
class ThumbnailLoader : public QObject {
    Q_OBJECT
public:
    explicit ThumbnailLoader(QObject* parent = nullptr);
    ~ThumbnailLoader() override;

    // Drops what an earlier load has not delivered yet and loads these.
    void load(const QStringList& paths, const QSize& box);
    void cancel();
    // Thumbnails of the current load not handed over yet.
    int pending() const { return m_pending; }

    // One picture, on the calling thread.
    static QImage loadOne(const QString& path, const QSize& box);

signals:
    void thumbnailReady(int index, const QImage& image);
    void allReady();

private:
    void deliver(int generation, int index, const QImage& image);

    Imaging::WorkGroup m_work{Imaging::ThreadBudget::Lane::Display};
    int m_generation = 0;
    int m_pending = 0;
};
