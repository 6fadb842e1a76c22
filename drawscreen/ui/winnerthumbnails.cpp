#include "drawscreen/ui/winnerthumbnails.h"

#include "imaging/photoloader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QThread>
#include <algorithm>

Q_LOGGING_CATEGORY(lcThumbs, "vanteo.winners.thumbnails", QtWarningMsg)

namespace {
constexpr int kMaxWanted = 96; // older requests than these are dropped
}

WinnerThumbnails::WinnerThumbnails(QObject* parent, int capacity)
    : QAbstractListModel(parent), m_capacity(std::max(8, capacity)) {
}

WinnerThumbnails::~WinnerThumbnails() {
    m_work.cancelPending();
    m_work.waitForDone();
}

void WinnerThumbnails::setPhotos(const QVector<Photo>& photos) {
    beginResetModel();
    ++m_generation; // pictures still under way belong to the old list
    m_wanted.clear();
    m_items.clear();
    m_items.reserve(photos.size());
    for (const Photo& p : photos) {
        Item item;
        item.path = p.path;
        item.caption = p.name;
        m_items.append(item);
    }
    m_loaded = 0;
    endResetModel();
}

int WinnerThumbnails::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_items.size();
}

QVariant WinnerThumbnails::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_items.size())
        return QVariant();
    const int row = index.row();
    const Item& item = m_items[row];
    switch (role) {
    case Qt::DisplayRole:
        return item.caption;
    case Qt::ToolTipRole:
        return QDir::toNativeSeparators(item.path);
    case Qt::DecorationRole:
        if (item.state == State::Ready) {
            const_cast<Item&>(item).lastUse = ++m_clock;
            return item.pixmap;
        }
        // A view paints this item: prepare its picture.
        const_cast<WinnerThumbnails*>(this)->request(row);
        return QVariant();
    case StateRole:
        return int(item.state);
    case PathRole:
        return item.path;
    default:
        return QVariant();
    }
}

WinnerThumbnails::State WinnerThumbnails::state(int row) const {
    return m_items.value(row).state;
}

void WinnerThumbnails::request(int row) {
    if (row < 0 || row >= m_items.size())
        return;
    Item& item = m_items[row];
    if (item.state != State::Loading || item.queued)
        return;
    item.queued = true;
    m_wanted.append(row);
    if (m_wanted.size() > kMaxWanted) {
        // Scrolled past long ago: asked for again if it comes back into view.
        m_items[m_wanted.front()].queued = false;
        m_wanted.removeFirst();
    }
    pump();
}

void WinnerThumbnails::pump() {
    while (m_running < m_work.parallel() && !m_wanted.isEmpty()) {
        const int row = m_wanted.takeLast(); // the latest asked is on the screen now
        const QString path = m_items[row].path;
        const quint64 generation = m_generation;
        ++m_running;
        m_work.start([this, generation, row, path] {
            const QImage image =
                path.isEmpty()
                    ? QImage()
                    : PhotoLoader::loadFitted(path, QSize(kThumbSize, kThumbSize), false);
            QMetaObject::invokeMethod(
                this, [this, generation, row, image] { delivered(generation, row, image); },
                Qt::QueuedConnection);
        });
    }
}

void WinnerThumbnails::delivered(quint64 generation, int row, const QImage& image) {
    --m_running;
    if (generation == m_generation && row < m_items.size()) {
        Item& item = m_items[row];
        item.queued = false;
        if (image.isNull()) {
            item.state = QFileInfo(item.path).isFile() ? State::Unreadable : State::Missing;
            qCDebug(lcThumbs) << "no picture for row" << row << item.path;
        } else {
            item.state = State::Ready;
            item.pixmap = QPixmap::fromImage(image);
            item.lastUse = ++m_clock;
            ++m_loaded;
        }
        const QModelIndex i = index(row);
        emit dataChanged(i, i, {Qt::DecorationRole, StateRole});
        if (m_loaded > m_capacity)
            evict();
    }
    pump();
}

void WinnerThumbnails::evict() {
    // Drop the least recently shown pictures down to three quarters.
    QVector<QPair<quint64, int>> ready;
    for (int r = 0; r < m_items.size(); ++r)
        if (m_items[r].state == State::Ready)
            ready.append({m_items[r].lastUse, r});
    std::sort(ready.begin(), ready.end());
    const int drop = ready.size() - m_capacity * 3 / 4;
    for (int i = 0; i < drop; ++i) {
        Item& item = m_items[ready[i].second];
        item.pixmap = QPixmap();
        item.state = State::Loading;
        --m_loaded;
    }
}

void WinnerThumbnails::waitForIdle() {
    while (m_running > 0 || !m_wanted.isEmpty()) {
        m_work.waitForDone();
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    }
}
