#include "drawscreen/ui/thumbnaildelegate.h"

#include "drawscreen/ui/winnerthumbnails.h"

#include <QPainter>
#include <QPixmap>

ThumbnailDelegate::ThumbnailDelegate(QObject* parent) : QStyledItemDelegate(parent) {
}

QString ThumbnailDelegate::placeholderText(int state) {
    return WinnerThumbnails::State(state) == WinnerThumbnails::State::Unreadable
               ? QStringLiteral("照片无法读取")
               : QStringLiteral("照片不存在");
}

QSize ThumbnailDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    const int side = WinnerThumbnails::kThumbSize + 2 * kMargin;
    return QSize(side, side + kCaptionHeight);
}

void ThumbnailDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    const int side = WinnerThumbnails::kThumbSize;
    const QRect cell(option.rect.left() + kMargin, option.rect.top() + kMargin, side, side);
    painter->save();
    painter->fillRect(cell, QColor(24, 24, 32));

    const auto state = WinnerThumbnails::State(index.data(WinnerThumbnails::StateRole).toInt());
    const QVariant picture = index.data(Qt::DecorationRole);
    if (state == WinnerThumbnails::State::Ready && picture.canConvert<QPixmap>()) {
        const QPixmap pm = picture.value<QPixmap>();
        const QPoint at(cell.left() + (side - pm.width()) / 2,
                        cell.top() + (side - pm.height()) / 2);
        painter->drawPixmap(at, pm);
    } else if (state == WinnerThumbnails::State::Missing ||
               state == WinnerThumbnails::State::Unreadable) {
        painter->setPen(QColor(150, 150, 160));
        painter->drawLine(cell.topLeft() + QPoint(30, 30), cell.bottomRight() - QPoint(30, 30));
        painter->drawLine(cell.topRight() + QPoint(-30, 30), cell.bottomLeft() + QPoint(30, -30));
        painter->drawText(cell.adjusted(0, 0, 0, -8), Qt::AlignHCenter | Qt::AlignBottom,
                          placeholderText(int(state)));
    }

    painter->setPen(Qt::black);
    painter->drawRect(cell.adjusted(0, 0, -1, -1));
    if (option.state & QStyle::State_Selected) {
        QPen red(Qt::red, 3);
        red.setJoinStyle(Qt::MiterJoin);
        painter->setPen(red);
        painter->drawRect(cell.adjusted(-2, -2, 1, 1));
    }

    const QRect caption(option.rect.left(), cell.bottom() + 3, option.rect.width(),
                        kCaptionHeight - 4);
    painter->setPen(Qt::white);
    painter->drawText(caption, Qt::AlignHCenter | Qt::AlignVCenter,
                      option.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(),
                                                    Qt::ElideMiddle, caption.width() - 4));
    painter->restore();
}
