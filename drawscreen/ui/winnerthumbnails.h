#pragma once

#include "imaging/workgroup.h"

#include <QAbstractListModel>
#include <QPixmap>
#include <QSize>
#include <QStringList>
#include <QVector>

// The winners' photos as a list of thumbnails, one item for every winner row,
// captioned with the winner's name. Pictures are decoded scaled on worker
// threads, only when a view asks for them (the visible ones, latest first),
// and a bounded number is kept; a missing file gives an item in the Missing
// state and one that cannot be decoded the Unreadable state, so item i
// always belongs to row i.
class WinnerThumbnails : public QAbstractListModel {
    Q_OBJECT
public:
    enum class State { Loading, Ready, Missing, Unreadable };
    struct Photo {
        QString path;
        QString name; // the caption
    };
    static constexpr int StateRole = Qt::UserRole + 1;
    static constexpr int PathRole = Qt::UserRole + 2;
    static constexpr int kThumbSize = 150;

    explicit WinnerThumbnails(QObject* parent = nullptr, int capacity = 240);
    ~WinnerThumbnails() override;

    // One item per photo, in order; drops every picture of the previous list.
    void setPhotos(const QVector<Photo>& photos);
    void clear() { setPhotos({}); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // DisplayRole: the winner's name, ToolTipRole: the file; DecorationRole: the thumbnail once
    // Ready (asking for it starts loading); StateRole: State as int; PathRole: the path.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    State state(int row) const;
    int loadedCount() const { return m_loaded; }
    // Starts preparing row's picture unless it is ready or queued.
    void request(int row);
    void waitForIdle(); // tests and benchmarks only

private:
    struct Item {
        QString path;
        QString caption;
        QPixmap pixmap;
        State state = State::Loading;
        bool queued = false;
        quint64 lastUse = 0;
    };
    void pump();
    void delivered(quint64 generation, int row, const QImage& image);
    void evict();

    QVector<Item> m_items;
    QVector<int> m_wanted; // rows waiting for a worker, latest last
    quint64 m_generation = 0;
    mutable quint64 m_clock = 0;
    int m_running = 0;
    int m_loaded = 0;
    int m_capacity;
    Imaging::WorkGroup m_work{Imaging::ThreadBudget::Lane::Display, 2};
};
