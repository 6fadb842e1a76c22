#pragma once

#include <QStyledItemDelegate>

// Paints one winner thumbnail: the picture centred in a black-bordered cell,
// a red frame 3 pixels wide around the selected one, a placeholder for a
// missing or unreadable photo and the winner's name underneath.
class ThumbnailDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kMargin = 6;
    static constexpr int kCaptionHeight = 22;

    explicit ThumbnailDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // What the placeholder of a photo in that state says.
    static QString placeholderText(int state);
};
